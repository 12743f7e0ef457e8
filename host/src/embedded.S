/* Files linked into the program: the asset store and the bridge script. */
    .section .rodata
    .balign 16
    .global zelu_asset_blob_start
    .global zelu_asset_blob_end
zelu_asset_blob_start:
    .incbin ZELU_ASSET_BLOB
zelu_asset_blob_end:
    .byte 0

    .balign 16
    .global zelu_bridge_script_start
    .global zelu_bridge_script_end
zelu_bridge_script_start:
    .incbin ZELU_BRIDGE_SCRIPT
zelu_bridge_script_end:
    .byte 0

    .balign 16
    .global zelu_window_icon_start
zelu_window_icon_start:
    .incbin ZELU_WINDOW_ICON

#ifdef __ELF__
    .section .note.GNU-stack,"",@progbits
#endif
