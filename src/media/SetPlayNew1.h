#pragma once

#include <functional>
#include <optional>

#include "components/window/NameDialog.h"

// The new-play-list dialog: asks for the name of a new play list. Modal;
// it leaves its answer in the shared NewPlayListName (the name as typed,
// blanks included; empty unless OK accepted one) and NewPlayListCancelled
// (Cancel was pressed). Every showing starts with an empty answer.
class SetPlayNew1 : public NameDialog
{
    Q_OBJECT

public:
    // check: why a name that is not blank cannot be used (it names no file,
    // or a list that exists), or nothing; OK answers such a name with the
    // message and stays open.
    explicit SetPlayNew1(std::function<std::optional<QString>(const QString&)> check = {},
                         QWidget* parent = nullptr);

    void OKBtn_Click() override;
    void CancelBtn_Click() override;

private:
    std::function<std::optional<QString>(const QString&)> check_;
};
