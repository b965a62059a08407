// A slide-show file: parsing never crashes, and a show that parses writes
// and parses back to the same settings and lines.
#include "slideshow/SlideShowFile.h"
#include "FuzzSupport.h"

FUZZ_TARGET_NEEDS(FuzzQt::Core)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SlideShowFileContents show;
    if (ParseSlideShowFile(InputBytes(data, size), show))
        return 0;
    QStringList pictures;
    QStringList music;
    SlideLists lists;
    for (const QString& line : show.PathLines) {
        (IsRunnerMusicLine(line) ? music : pictures).append(line);
        lists.AddFile(line);
    }
    const std::optional<QByteArray> bytes = SlideShowFileBytes(show.Settings, pictures, music);
    FUZZ_CHECK(bytes.has_value());
    SlideShowFileContents again;
    FUZZ_CHECK(!ParseSlideShowFile(*bytes, again));
    FUZZ_CHECK(again.Settings == show.Settings);
    FUZZ_CHECK(again.PathLines == pictures + music);
    return 0;
}
