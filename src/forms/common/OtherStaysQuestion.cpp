/*
 * Tries a save strictly first, and repeats it leniently only with the user's consent.
 */
#include "forms/common/OtherStaysQuestion.h"

#include "forms/common/MessageDialogFrm.h"

void SaveAskingAboutOtherStays(const QString& AQuestion,
                               const std::function<void(TOtherStays)>& ASave) {
  try {
    ASave(TOtherStays::Refuse);
  } catch (const ELodgerElsewhere& refusal) {
    // Answering No returns normally, with nothing raised; an error from the second ASave reaches
    // the caller.
    if (ShowConfirmDialog(refusal.Message() + QStringLiteral("\n\n") + AQuestion,
                          QStringLiteral("&Yes"), QStringLiteral("&No")))
      ASave(TOtherStays::Accept);
  }
}
