# Writes the header that names the asset blob's build: the start of the blob's SHA-256. Run by
# the build after the blob is packed: cmake -DBLOB=<blob> -DOUTPUT=<header> -P asset_build_id.cmake
file(SHA256 ${BLOB} digest)
string(SUBSTRING ${digest} 0 20 id)
file(WRITE ${OUTPUT}.new "#define ZELU_ASSET_BUILD_ID \"${id}\"\n")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
