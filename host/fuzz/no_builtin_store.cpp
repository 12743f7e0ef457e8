// The fuzzers link the store's code without the blob the program carries.
extern "C" {
extern const char zelu_asset_blob_start[];
extern const char zelu_asset_blob_end[];
const char zelu_asset_blob_start[] = "";
const char zelu_asset_blob_end[] = "";
}
