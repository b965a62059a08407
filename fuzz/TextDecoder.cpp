// The text layer under every file the program reads: decoding, line
// splitting and number reading never crash, and a line of numbers written
// reads back as its numbers.
#include "FuzzSupport.h"
#include "shared/TextFiles.h"

FUZZ_TARGET_NEEDS(FuzzQt::Core)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = DecodeText(InputBytes(data, size));
    const QStringList lines = SplitLines(text);
    for (const QString& line : lines)
        FUZZ_CHECK(FitsOnOneLine(line));

    QList<int32_t> numbers;
    NumberReader reader(text);
    while (const std::optional<int32_t> value = reader.Next())
        numbers.append(*value);
    if (!numbers.isEmpty()) {
        const QString line = FormatNumberLine(numbers);
        NumberReader back(line);
        for (int32_t number : numbers)
            FUZZ_CHECK(back.Next() == number);
        FUZZ_CHECK(back.AtEnd());
    }

    // Text that fits on its lines writes and decodes back to the same lines.
    TextLinesWriter writer;
    for (const QString& line : lines)
        FUZZ_CHECK(writer.AddText(line));
    if (ReadsBackWhole(lines))
        FUZZ_CHECK(SplitLines(DecodeText(writer.Bytes())) == lines);
    return 0;
}
