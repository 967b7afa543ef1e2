/*
 * Keeps a list of presets and two date boxes in step in both directions. A picked preset runs
 * Apply, which writes the dates; a changed date runs SetPeriodCustom, which selects the last item.
 * Both handlers block the period box's signals while they set its index, so neither sets off the
 * other in turn.
 */
#include "forms/common/PeriodBox.h"

#include <QComboBox>
#include <QDateEdit>
#include <QSignalBlocker>

#include "common/PeriodPresets.h"
#include "forms/common/FormUtils.h"

namespace {

using TPresetKeys = std::array<const char*, 9>;
using TPresetDates = std::optional<TPeriod> (*)(const QDate&, int);

QString PeriodCaption(const char* AKey) {
  return Caption(QStringLiteral("Period"), QLatin1String(AKey), QLatin1String(AKey));
}

void FillList(QComboBox& APeriod, const TPresetKeys& AKeys) {
  const int position = APeriod.currentIndex();
  const QSignalBlocker quiet(APeriod);
  APeriod.clear();
  for (const char* key : AKeys) APeriod.addItem(PeriodCaption(key));
  APeriod.setCurrentIndex(position);
}

void Apply(QDateEdit& AFrom, QDateEdit& ATo, QComboBox& APeriod, TPresetDates ADates) {
  const int position = APeriod.currentIndex();
  const std::optional<TPeriod> period = ADates(QDate::currentDate(), position);
  // A position without a period leaves both dates as they are.
  if (!period) return;
  // Writing the dates selects "Custom" through their change handlers; the preset comes back.
  AFrom.setDate(period->From);
  ATo.setDate(period->To);
  // Unblocked, putting the preset back would count as a new pick and run Apply a second time.
  const QSignalBlocker quiet(APeriod);
  APeriod.setCurrentIndex(position);
}

void SetPeriodCustom(QComboBox& APeriod) {
  const QSignalBlocker quiet(APeriod);
  // "Custom" has to stay the last key of each list.
  APeriod.setCurrentIndex(APeriod.count() - 1);
}

void Connect(QComboBox& APeriod, QDateEdit& AFrom, QDateEdit& ATo, int AStart,
             const TPresetKeys& AKeys, TPresetDates ADates) {
  FillList(APeriod, AKeys);
  QObject::connect(&APeriod, &QComboBox::currentIndexChanged, &APeriod,
                   [&APeriod, &AFrom, &ATo, ADates] { Apply(AFrom, ATo, APeriod, ADates); });
  for (QDateEdit* edit : {&AFrom, &ATo})
    QObject::connect(edit, &QDateEdit::dateChanged, &APeriod,
                     [&APeriod] { SetPeriodCustom(APeriod); });
  // Comes after the connections so that the start preset fills the dates. A box that was empty
  // stands at -1 after FillList, so even AStart 0 is a change.
  APeriod.setCurrentIndex(AStart);
}

}  // namespace

void ConnectPastPeriod(QComboBox& APeriod, QDateEdit& AFrom, QDateEdit& ATo, int AStart) {
  Connect(APeriod, AFrom, ATo, AStart, PastPeriodKeys, PastPeriod);
}

void ConnectFuturePeriod(QComboBox& APeriod, QDateEdit& AFrom, QDateEdit& ATo, int AStart) {
  Connect(APeriod, AFrom, ATo, AStart, FuturePeriodKeys, FuturePeriod);
}
