/*
 * Loads and saves the stored scheme colours as plain numbers, identified only by their position,
 * so both directions must count the positions alike. Reading goes straight into the caller's
 * scheme, one value at a time; saving builds the whole content in memory before the file is
 * touched.
 */
#include "frame/ColorsFile.h"

#include <QList>

#include "shared/Messages.h"
#include "shared/TextFiles.h"

void ReadColorsFile(ColorScheme& scheme, const QString& filePath)
{
    const FileContents file = ReadWholeFile(filePath, TextFileCap::Settings);
    if (file.Error) {
        ShowMessage(file.Error->Number == ErrorNumber::FileNotFound
                        ? QStringLiteral("Use the Utility Menu Option - Set Window Colors")
                        : QStringLiteral("Error Loading Application Window Colors"));
        return;
    }
    // Hand-edited files may spread the values over lines or use commas.
    const QString text = DecodeText(file.Bytes);
    NumberReader reader(text);
    for (int position = 1; position <= ColorScheme::StoredCount; ++position) {
        const std::optional<ColorValue> value = reader.Next();
        if (!value) {
            ShowMessage(QStringLiteral("Error Loading Application Window Colors"));
            return;
        }
        // Stored counts from 1. If the file ends after 12 numbers, positions 1 to 12 already hold
        // the new colours and 13 to 30 still the old ones.
        scheme.Stored(position) = *value;
    }
}

bool SaveColors(const ColorScheme& scheme, const QString& filePath)
{
    QList<int32_t> values;
    for (int position = 1; position <= ColorScheme::StoredCount; ++position)
        values.append(scheme.Stored(position));
    TextLinesWriter writer;
    writer.AddNumbers(values);
    if (const std::optional<AppError> error = WriteFileAtomically(filePath, writer.Bytes())) {
        ShowMessage(error->Message());
        return false;
    }
    return true;
}
