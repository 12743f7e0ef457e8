/*
 * A Unix stream socket named window.sock in the data folder lets a later start find the running
 * window. RaiseListener removes any old socket file, listens on it through a GLib socket service
 * and calls the stored raise function on each incoming connection. raise_running_window only tries
 * to connect and reports whether anything accepted. No bytes are exchanged: the connection itself
 * is the request. When the path is too long or listening fails, the listener stays inert and its
 * destructor does nothing.
 */
#include "raise_socket_linux.h"

#include "../window.h"

#include <gio/gio.h>
#include <gio/gunixsocketaddress.h>
#include <glib/gstdio.h>
#include <sys/un.h>

#include <iostream>

namespace zelu {
namespace {

// Empty when the folder's path is too long for a socket address.
std::string socket_path(const std::string& data_dir) {
    std::string path = data_dir + "/window.sock";
    // sun_path must also hold the terminating nul, hence strictly less than its size.
    return path.size() < sizeof(sockaddr_un::sun_path) ? path : std::string();
}

gboolean on_incoming(GSocketService*, GSocketConnection*, GObject*, gpointer raise) {
    (*static_cast<std::function<void()>*>(raise))();
    // The connection is neither read nor kept: its arrival is the whole message.
    return FALSE;
}

}  // namespace

RaiseListener::RaiseListener(const std::string& data_dir, std::function<void()> raise)
    : path_(socket_path(data_dir)), raise_(std::move(raise)) {
    if (path_.empty()) return;
    // The caller holds the folder's claim: a socket file left there is from a run that ended.
    g_unlink(path_.c_str());
    GSocketAddress* address = g_unix_socket_address_new(path_.c_str());
    service_ = g_socket_service_new();
    GError* error = nullptr;
    const bool listening = g_socket_listener_add_address(G_SOCKET_LISTENER(service_), address, G_SOCKET_TYPE_STREAM,
                                                         G_SOCKET_PROTOCOL_DEFAULT, nullptr, nullptr, &error);
    g_object_unref(address);
    if (!listening) {
        std::cerr << "a second start cannot bring this window forward: " << path_ << ": "
                  << (error ? error->message : "cannot listen") << '\n';
        if (error) g_error_free(error);
        g_object_unref(service_);
        service_ = nullptr;
        return;
    }
    // The signal holds a pointer into this object's raise_. It stays valid because the listener
    // cannot be copied or moved, and the service is stopped in the destructor.
    g_signal_connect(service_, "incoming", G_CALLBACK(on_incoming), &raise_);
    g_socket_service_start(service_);
}

RaiseListener::~RaiseListener() {
    if (!service_) return;
    g_socket_service_stop(service_);
    g_socket_listener_close(G_SOCKET_LISTENER(service_));
    g_object_unref(service_);
    // The file is removed only when this object had set up the service, so an inert listener
    // leaves another run's socket alone.
    g_unlink(path_.c_str());
}

bool raise_running_window(const std::string& data_dir) {
    const std::string path = socket_path(data_dir);
    if (path.empty()) return false;
    GSocketClient* client = g_socket_client_new();
    GSocketAddress* address = g_unix_socket_address_new(path.c_str());
    // A synchronous connect. It fails both when there is no socket file and when a file left by an
    // ended run has nobody listening, so false means a new window should open.
    GSocketConnection* connection = g_socket_client_connect(client, G_SOCKET_CONNECTABLE(address), nullptr, nullptr);
    const bool answered = connection != nullptr;
    if (connection) g_object_unref(connection);
    g_object_unref(address);
    g_object_unref(client);
    return answered;
}

}  // namespace zelu
