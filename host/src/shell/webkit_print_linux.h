// Printing in the WebKitGTK window: a view's window.print() gets the print dialog, set to A4
// portrait (a web view prints nothing on its own).
#pragma once

#include <webkit2/webkit2.h>

namespace zelu {

// Answers the view's print requests. With ZELU_PRINT_TO_FILE set (for tests without a printer)
// the pages go, without a dialog, into that PDF file.
void enable_printing(WebKitWebView* view);

}  // namespace zelu
