/*
 * Hands the new list's name back through shared state: construction empties both answer fields,
 * and each button handler sets its own field just before it closes the dialog.
 */
#include "media/SetPlayNew1.h"

#include <QLineEdit>

#include "shared/SharedState.h"

SetPlayNew1::SetPlayNew1(std::function<std::optional<QString>(const QString&)> check,
                         QWidget* parent)
    : NameDialog({QStringLiteral("Create New Play List"),
                  QStringLiteral("Enter New Play List Name"),
                  QStringLiteral("Enter New Play List Name"),
                  QStringLiteral("Click OK to Create the New Play List"),
                  QStringLiteral("Click Cancel to Close the Create New Play List Window")},
                 parent),
      check_(std::move(check))
{
    setObjectName(QStringLiteral("SetPlayNew1"));
    // The answer of an earlier showing is gone.
    State().NewPlayListName.clear();
    State().NewPlayListCancelled = false;
}

void SetPlayNew1::OKBtn_Click()
{
    const QString typed = Text1->text();
    // Trimming serves this test alone: three blanks are refused, while " Jazz " goes on to the
    // check and is stored with its blanks.
    if (typed.trimmed().isEmpty()) {
        RefuseName(QStringLiteral(
            "You must Enter the Name for the New Play List of Music or Multimedia Files"));
        return;
    }
    // An empty check_ counts as no objection; calling an empty std::function would throw.
    if (check_) {
        if (const std::optional<QString> problem = check_(typed)) {
            RefuseName(*problem);
            return;
        }
    }
    State().NewPlayListName = typed;
    accept();
}

void SetPlayNew1::CancelBtn_Click()
{
    State().NewPlayListCancelled = true;
    reject();
}
