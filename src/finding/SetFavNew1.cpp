/*
 * Checks the name typed for a new list and accepts the dialog only when it passes. OKBtn_Click
 * tests for blank, then for a valid file name, then for a name already taken, and stores the text
 * last, so NEWFAVORITELIST stays empty after a refusal.
 */
#include "finding/SetFavNew1.h"

#include <QLineEdit>

#include "finding/FavoriteListFiles.h"

SetFavNew1::SetFavNew1(QStringList existingNames, QWidget* parent)
    : NameDialog({QStringLiteral("Create New Favorite List"),
                  QStringLiteral("Enter New Favorite List Name"),
                  QStringLiteral("Enter Name of New Favorite List"),
                  QStringLiteral("Click OK to Create the New Favorite List"),
                  QStringLiteral("Click Cancel to Close the Create New Favorite List Window")},
                 parent),
      existingNames_(std::move(existingNames))
{
    setObjectName(QStringLiteral("SetFavNew1"));
}

void SetFavNew1::OKBtn_Click()
{
    const QString typed = Text1->text();
    if (typed.trimmed().isEmpty()) {
        RefuseName(QStringLiteral("You must Enter the Name for the New Favorite List of "
                                  "Pictures or Multimedia Files"));
        return;
    }
    // The name becomes a file name as typed: it must be one, and must not
    // take over a list that exists.
    if (const auto problem = ListNameProblem(typed)) {
        RefuseName(*problem);
        return;
    }
    // The comparison is exact and case-sensitive: with Trips in the list, trips is not refused
    // here.
    if (existingNames_.contains(typed)) {
        RefuseName(QStringLiteral("A Favorite List with this Name already Exists - ") + typed);
        return;
    }
    NEWFAVORITELIST = typed;
    accept();
}

void SetFavNew1::CancelBtn_Click()
{
    CANCEL_FLG = true;
    reject();
}
