/*
 * Keeps the last copied text and an optional writer in one function-local static; a copy is stored
 * here first and then handed to the writer, if one is installed.
 */
#include "platform/companion/companion.h"
#include "platform/companion/detail/clipboard.h"

namespace engine {

namespace {
struct Clipboard {
    std::string text;
    ClipboardWriter writer;
};
Clipboard& TheClipboard() {
    static Clipboard c;
    return c;
}
}  // namespace

const std::string& ClipboardText() { return TheClipboard().text; }

void SetClipboardWriter(ClipboardWriter writer) { TheClipboard().writer = std::move(writer); }

namespace companion {
void CopyToClipboard(const std::string& text) {
    TheClipboard().text = text;
    if (TheClipboard().writer) TheClipboard().writer(text);
}
}  // namespace companion

}  // namespace engine
