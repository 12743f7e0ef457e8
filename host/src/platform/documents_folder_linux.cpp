// The account's Documents folder as the GLib desktop names it (XDG_DOCUMENTS_DIR).
#include "../documents_folder.h"

#include <glib.h>

namespace zelu {

std::filesystem::path user_documents_folder() {
    if (const gchar* documents = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS))
        return std::filesystem::u8path(documents);
    return std::filesystem::u8path(g_get_home_dir()) / "Documents";
}

}  // namespace zelu
