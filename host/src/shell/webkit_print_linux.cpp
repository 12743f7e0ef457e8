/*
 * Hooks the web view's print signal. Every print operation first gets an A4 portrait page setup.
 * Then either WebKit's default handling runs the dialog, or, when ZELU_PRINT_TO_FILE names a file,
 * the pages go into that PDF with no dialog.
 */
#include "webkit_print_linux.h"

#include <gtk/gtk.h>

#include <cstdlib>

namespace zelu {
namespace {

GtkPageSetup* a4_portrait() {
    GtkPageSetup* setup = gtk_page_setup_new();
    GtkPaperSize* a4 = gtk_paper_size_new(GTK_PAPER_NAME_A4);
    gtk_page_setup_set_paper_size_and_default_margins(setup, a4);
    gtk_paper_size_free(a4);
    gtk_page_setup_set_orientation(setup, GTK_PAGE_ORIENTATION_PORTRAIT);
    return setup;
}

// Prints straight into the PDF file `path`; the operation lives until it has finished.
void print_to_file(WebKitPrintOperation* operation, const char* path) {
    GtkPrintSettings* settings = gtk_print_settings_new();
    // GTK's file printer, chosen by its name so no dialog has to pick it.
    gtk_print_settings_set_printer(settings, "Print to File");
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
    // The output setting takes a file URI, so the local path is converted first.
    gchar* uri = g_filename_to_uri(path, nullptr, nullptr);
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
    g_free(uri);
    webkit_print_operation_set_print_settings(operation, settings);
    g_object_unref(settings);
    g_object_ref(operation);
    // The extra reference taken above is dropped when printing finishes. This keeps the operation
    // alive after on_print has returned.
    g_signal_connect(operation, "finished", G_CALLBACK(g_object_unref), nullptr);
    g_signal_connect(operation, "failed", G_CALLBACK(+[](WebKitPrintOperation*, GError* error, gpointer) {
                         g_printerr("printing failed: %s\n", error ? error->message : "unknown error");
                     }),
                     nullptr);
    webkit_print_operation_print(operation);
}

gboolean on_print(WebKitWebView*, WebKitPrintOperation* operation, gpointer) {
    GtkPageSetup* setup = a4_portrait();
    webkit_print_operation_set_page_setup(operation, setup);
    g_object_unref(setup);
    const char* file = std::getenv("ZELU_PRINT_TO_FILE");
    // The page setup is applied before this test, so the dialog also opens on A4 portrait.
    if (!file || !*file) return FALSE;  // WebKit's own handler runs the print dialog
    print_to_file(operation, file);
    // TRUE tells WebKit the request is handled, so its own dialog does not open.
    return TRUE;
}

}  // namespace

void enable_printing(WebKitWebView* view) {
    g_signal_connect(view, "print", G_CALLBACK(on_print), nullptr);
}

}  // namespace zelu
