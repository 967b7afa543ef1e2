/*
 * Builds the about box once in the constructor and fades it in through the window opacity.
 * showEvent sets the alpha to 0 and starts the timer; TimerTimer then raises the alpha tick by
 * tick and stops the timer at the end. FAlpha is the state both share, and Alpha() reports it.
 */
#include "forms/main/AboutFrm.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "common/Version.h"
#include "forms/common/DialogBaseFrm.h"
#include "forms/common/FormUtils.h"
#include "forms/common/Resources.h"

namespace {

// Fixed texts of the product, not translated.
const char* const LegalNotice = "Copyright \u00A9 2024 Halvern Software. All rights reserved.";
const char* const CompanyName = "Halvern Software";
const char* const SupportEmail = "support@halvern.example";

// At one tick per 100 ms the alpha runs 25, 50 and on to 225; the tenth tick reaches FadeEnd and
// finishes the fade.
constexpr int FadeStep = 25;
constexpr int FadeEnd = 250;

QLabel* AddLabel(QWidget& AParent, QVBoxLayout& ALayout, const QString& AName,
                 const QString& AText) {
  auto* label = new QLabel(AText, &AParent);
  label->setObjectName(AName);
  ALayout.addWidget(label);
  return label;
}

}  // namespace

TAboutForm::TAboutForm(QWidget* AParent) : QDialog(DialogParent(AParent)) {
  setObjectName(QStringLiteral("AboutForm"));
  SetDefaultFont(*this);
  setWindowTitle(QStringLiteral("About ") + ApplicationTitle());

  auto* banner = new QLabel(this);
  banner->setObjectName(QStringLiteral("imgBanner"));
  // 336 is also the dialog width given to FixDialogSize below; with outer margins of 0 the banner
  // spans the dialog from edge to edge.
  banner->setPixmap(ResourcePixmap(QStringLiteral("banner"), {336, 70}));
  banner->setFixedHeight(70);
  banner->setScaledContents(true);

  auto* texts = new QVBoxLayout;
  texts->setContentsMargins(16, 10, 16, 0);
  texts->setSpacing(4);
  AddLabel(*this, *texts, QStringLiteral("lblName"), ApplicationTitle())->setFont(BoldFont(9));
  AddLabel(*this, *texts, QStringLiteral("lblVersion"),
           QStringLiteral("Standard Version %1 (Build %2)")
               .arg(QLatin1String(HalvernProductVersion), QLatin1String(HalvernVersion)));
  texts->addSpacing(6);
  AddLabel(*this, *texts, QStringLiteral("lblCopyright"), QString::fromUtf8(LegalNotice));
  AddLabel(*this, *texts, QStringLiteral("lblCompany"), QString::fromUtf8(CompanyName));
  texts->addSpacing(6);
  AddLabel(*this, *texts, QStringLiteral("lblSupport"), QStringLiteral("Support Email"));
  QLabel* email = AddLabel(*this, *texts, QStringLiteral("lblEmail"),
                           QStringLiteral("<a href=\"mailto:%1\" style=\"color: navy;\">%1</a>")
                               .arg(QLatin1String(SupportEmail)));
  email->setTextFormat(Qt::RichText);
  email->setCursor(Qt::PointingHandCursor);
  // These flags let mouse and keyboard activate the link. A QLabel does not open links by default
  // but emits linkActivated, which the lambda passes to the desktop's mail program.
  email->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  connect(email, &QLabel::linkActivated, this,
          [](const QString& ALink) { QDesktopServices::openUrl(QUrl(ALink)); });

  auto* ok = new QPushButton(QStringLiteral("&OK"), this);
  ok->setObjectName(QStringLiteral("btnOK"));
  ok->setDefault(true);
  ok->setMinimumWidth(85);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(16, 0, 16, 12);
  buttons->addStretch();
  buttons->addWidget(ok);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(banner);
  layout->addLayout(texts);
  layout->addStretch();
  layout->addLayout(buttons);
  FixDialogSize(*this, 336, 240);

  FTimer.setInterval(100);
  connect(&FTimer, &QTimer::timeout, this, &TAboutForm::TimerTimer);
}

void TAboutForm::showEvent(QShowEvent* AEvent) {
  // The reset comes before the base call, so a dialog shown a second time starts transparent again
  // and not at the 255 its last fade left.
  FAlpha = 0;
  setWindowOpacity(0);
  FTimer.start();
  QDialog::showEvent(AEvent);
}

void TAboutForm::TimerTimer() {
  FAlpha += FadeStep;
  if (FAlpha >= FadeEnd) {
    FTimer.stop();
    // 250 / 255 would leave the window slightly see-through, so the last step jumps to 255, an
    // opacity of exactly 1.0.
    FAlpha = 255;
  }
  setWindowOpacity(FAlpha / 255.0);
}
