#pragma once

#include <QString>

// The fixed English text of an imaging error code (20000 to 20090); the
// empty text for a code without one.
QString GetLeadErrorText(int code);

// "Error '<code>, <text>' was generated.", the message the scanning and
// editing commands show for a failed imaging operation.
QString ImagingErrorMessage(int code);
