// Found before the system's libsodium header by every layer but the age format (see
// cmake/Layers.cmake).
#error "libsodium is used by app/age only"
