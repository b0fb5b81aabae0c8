// The names of the method channels between the host and the user interface, and of the
// methods called on them. Both sides use these constants, so a typo is a build error rather
// than a "not implemented" at run time.
#pragma once

namespace tovrin::platform::channels {

// Host to user interface: the menu's settings and about items.
namespace mac_menu {
inline constexpr char kName[] = "tovrin/mac_menu";
inline constexpr char kOpenSettings[] = "openSettings";
inline constexpr char kOpenAbout[] = "openAbout";
}  // namespace mac_menu

namespace thermal {
inline constexpr char kName[] = "tovrin_app/thermal";
inline constexpr char kThermalState[] = "thermalState";
}  // namespace thermal

namespace app_store_receipt {
inline constexpr char kName[] = "tovrin_app/app_store_receipt";
inline constexpr char kEnvironment[] = "environment";
}  // namespace app_store_receipt

namespace photo_library {
inline constexpr char kName[] = "tovrin_app/photo_library";
inline constexpr char kAuthorizationStatus[] = "authorizationStatus";
inline constexpr char kRequestAccess[] = "requestAccess";
inline constexpr char kPresentLimitedLibraryPicker[] = "presentLimitedLibraryPicker";
inline constexpr char kQueryPhotos[] = "queryPhotos";
// The folder of a library whose assets are read in place (a text), else null.
inline constexpr char kLibraryFolder[] = "libraryFolder";
inline constexpr char kCopyBatch[] = "copyBatch";
inline constexpr char kReadData[] = "readData";
inline constexpr char kOriginalFilenames[] = "originalFilenames";
inline constexpr char kDeleteAssets[] = "deleteAssets";
// The error code of a call whose arguments are missing or of the wrong type.
inline constexpr char kBadArgs[] = "bad_args";
}  // namespace photo_library

namespace security_scoped_bookmarks {
inline constexpr char kName[] = "tovrin_app/security_scoped_bookmarks";
inline constexpr char kCreate[] = "create";
inline constexpr char kStartAccessing[] = "startAccessing";
inline constexpr char kStopAccessing[] = "stopAccessing";
inline constexpr char kBadArgs[] = "BAD_ARGS";
inline constexpr char kCreateFailed[] = "CREATE_FAILED";
}  // namespace security_scoped_bookmarks

// Only the user interface's client exists; no host on this platform answers it.
namespace media_store {
inline constexpr char kName[] = "tovrin_app/media_store";
inline constexpr char kQueryPhotos[] = "queryPhotos";
inline constexpr char kCopyToFile[] = "copyToFile";
inline constexpr char kReadBytes[] = "readBytes";
inline constexpr char kQueryFolderPhotos[] = "queryFolderPhotos";
inline constexpr char kCopyFolderPhotoToFile[] = "copyFolderPhotoToFile";
inline constexpr char kReadFolderPhotoBytes[] = "readFolderPhotoBytes";
inline constexpr char kRequestUntrash[] = "requestUntrash";
inline constexpr char kQueryTrashState[] = "queryTrashState";
inline constexpr char kMountedVolumes[] = "mountedVolumes";
inline constexpr char kQueryDisplayInfo[] = "queryDisplayInfo";
inline constexpr char kQueryFolderPhotoName[] = "queryFolderPhotoName";
}  // namespace media_store

}  // namespace tovrin::platform::channels
