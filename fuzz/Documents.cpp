// What the Documents tab makes of a file's bytes: the text of a Write file,
// the readable runs of a binary, a plain-text layout, an RTF file read into
// the text view's document, and rich text shown in the tab's text view.
#include <QTextDocument>

#include "FuzzSupport.h"
#include "components/web/DocumentFile.h"
#include "components/web/DocumentTextView.h"
#include "shared/TextFiles.h"

FUZZ_TARGET_NEEDS(FuzzQt::Widgets)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = InputBytes(data, size);
    (void)WriteFileText(bytes);
    (void)PrintableText(bytes);
    // Laying out text is slow; short inputs only, so the other readers get the runs.
    if (size <= 4096) {
        const QString text = DecodeText(bytes);
        delete DocumentTextView::PreparePlainText(text);
        delete DocumentTextView::PrepareRichText(bytes, 96.0);
        delete DocumentTextView::PrepareRichText(bytes, 96.0, 16);
        static DocumentTextView* view = new DocumentTextView;
        view->ShowRichText(text);
    }
    return 0;
}
