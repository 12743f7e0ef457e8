# The program's sources and compile settings, for both of its builds: the Linux one
# (host/CMakeLists.txt) and the Windows cross-build (host/windows/CMakeLists.txt). A source
# written for one platform only ends in _linux or _windows; every other source is built for both.

set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Release)
endif()
# Every C++ target of ours builds without warnings at this level.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wall> $<$<COMPILE_LANGUAGE:CXX>:-Wextra>)

set(zelu_host_src ${CMAKE_CURRENT_LIST_DIR}/src)

# What the program and the unit tests share: no window, no socket, no platform call.
set(zelu_core_sources
  asset_blob.cpp asset_cache.cpp asset_store.cpp brotli_stored.cpp bridge.cpp command_gate.cpp commands.cpp
  content_edition.cpp
  computer_name.cpp documents_folder.cpp http_exchange.cpp link_policy.cpp read_file.cpp served_views.cpp settings.cpp
  shell/browser_command.cpp shell/serve_reply.cpp embedded.S)
# The program itself, above the platform's parts.
set(zelu_program_sources main.cpp app_window.cpp host_messages.cpp serve_mode.cpp)
set(zelu_linux_sources
  speech_linux.cpp
  platform/computer_name_linux.cpp platform/data_dir_claim_linux.cpp platform/desktop_language_linux.cpp platform/documents_folder_linux.cpp
  platform/folders_linux.cpp platform/process_start_linux.cpp platform/stop_signal_linux.cpp
  shell/http_server_linux.cpp shell/raise_socket_linux.cpp shell/webkit_print_linux.cpp shell/webkit_window_linux.cpp)
set(zelu_windows_sources
  brotli_codec_windows.cpp
  platform/computer_name_windows.cpp platform/data_dir_claim_windows.cpp platform/desktop_language_windows.cpp
  platform/documents_folder_windows.cpp platform/folders_windows.cpp platform/new_file_windows.cpp
  platform/process_start_windows.cpp platform/stop_signal_windows.cpp platform/wide_text_windows.cpp
  shell/browser_window_windows.cpp shell/http_server_windows.cpp)
# The platform's parts the core stands on, on Linux a library of their own with the core (the
# packer, the tests and the benchmarks use them too): the store's Brotli codec (Debian's library;
# the Windows build reads stored streams only) and writing a file under a new name.
set(zelu_linux_core_sources brotli_codec_linux.cpp platform/new_file_linux.cpp)
# The class hub: what it answers and its store (SQLite: Debian's library on Linux, compiled from
# source into the Windows program), and the command that serves it. Its platform's parts: the
# random source and the password hash (OpenSSL on Linux, the system's bcrypt on Windows), the
# address shown, the password prompt, opening the teacher's view.
set(zelu_hub_sources
  hub/form_body.cpp hub/hub_service.cpp hub/question_texts.cpp hub/secrets.cpp hub/sqlite_store.cpp
  hub/teacher_access.cpp hub/uploads.cpp)
set(zelu_hub_program_sources hub/hub_command.cpp hub/hub_server.cpp)
set(zelu_hub_linux_sources hub/system_crypto_linux.cpp)
set(zelu_hub_linux_program_sources
  hub/network_address_linux.cpp hub/password_prompt_linux.cpp platform/open_address_linux.cpp)
set(zelu_hub_windows_sources
  hub/network_address_windows.cpp hub/password_prompt_windows.cpp hub/system_crypto_windows.cpp
  platform/open_address_windows.cpp)
foreach(list zelu_core_sources zelu_program_sources zelu_linux_sources zelu_linux_core_sources zelu_windows_sources
    zelu_hub_sources zelu_hub_program_sources zelu_hub_linux_sources zelu_hub_linux_program_sources
    zelu_hub_windows_sources)
  list(TRANSFORM ${list} PREPEND ${zelu_host_src}/)
endforeach()

# Links the asset blob, the bridge script and the window icon into the program (embedded.S),
# and names the build in the assets' cache validator, written into <generated>/asset_build_id.h.
function(zelu_embed blob icon generated)
  set_source_files_properties(${zelu_host_src}/embedded.S PROPERTIES
    COMPILE_DEFINITIONS "ZELU_ASSET_BLOB=\"${blob}\";ZELU_BRIDGE_SCRIPT=\"${zelu_host_src}/bridge.js\";ZELU_WINDOW_ICON=\"${icon}\""
    OBJECT_DEPENDS "${blob};${zelu_host_src}/bridge.js;${icon}")
  add_custom_command(
    OUTPUT ${generated}/asset_build_id.h
    COMMAND ${CMAKE_COMMAND} -DBLOB=${blob} -DOUTPUT=${generated}/asset_build_id.h
            -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/tools/asset_build_id.cmake
    DEPENDS ${blob} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/tools/asset_build_id.cmake
    VERBATIM)
endfunction()
