/*
 * Puts a copy of SQLite's default VFS in front of the original, so that syncs can be observed
 * while the original still does the work. Each open file is a File header with the original VFS's
 * own file right behind it in the same block, and the method table goes through the header to
 * forward calls. Sync reaches the list through the static current, so a second live instance would
 * take over the recording. A database is watched only if it is opened after construction, and it
 * has to be closed before destruction, because the connection keeps using vfs.
 */
#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

// Stands in as SQLite's default file system for as long as it lives, passing every call to
// the real one and noting the name of each file SQLite asks to sync, in order.
class SyncCountingVfs {
 public:
  SyncCountingVfs() {
    real = sqlite3_vfs_find(nullptr);
    // The copy keeps the original's other functions and its pAppData, so opening is the only VFS
    // call intercepted.
    vfs = *real;
    vfs.zName = "sync-counting";
    // SQLite allocates szOsFile bytes for each file, which must hold both the header and the
    // original's file. With 8-byte pointers the header takes 24 bytes, so an original size of 120
    // becomes 144.
    vfs.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
    vfs.xOpen = &Open;
    vfs.pNext = nullptr;
    // Set before registering, since Open reads current as soon as SQLite can call it.
    current = this;
    sqlite3_vfs_register(&vfs, 1);
  }
  ~SyncCountingVfs() {
    sqlite3_vfs_unregister(&vfs);
    sqlite3_vfs_register(real, 1);
    current = nullptr;
  }
  // SQLite holds the address of vfs and current holds that of the object, so neither may move.
  SyncCountingVfs(const SyncCountingVfs&) = delete;
  SyncCountingVfs& operator=(const SyncCountingVfs&) = delete;

  /// The names of the files synced so far, one entry per sync.
  std::vector<std::string> synced;

 private:
  // SQLite sees only the sqlite3_file, so base has to stay the first member for the casts to File
  // to work.
  struct File {
    sqlite3_file base;
    sqlite3_file* real;
    std::string* name;
  };

  static sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

  static int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* wrapper = reinterpret_cast<File*>(file);
    wrapper->real = reinterpret_cast<sqlite3_file*>(wrapper + 1);
    int result = current->real->xOpen(current->real, name, wrapper->real, flags, outFlags);
    // SQLite skips xClose on a file whose pMethods is null, so the name is allocated only past
    // this point, where Close will free it.
    if (result != SQLITE_OK || wrapper->real->pMethods == nullptr) {
      file->pMethods = nullptr;
      return result;
    }
    // SQLite passes a null name for temporary files; they are noted as an empty string.
    wrapper->name = new std::string(name ? name : "");
    file->pMethods = &methods;
    return result;
  }

  static int Close(sqlite3_file* file) {
    delete reinterpret_cast<File*>(file)->name;
    return Real(file)->pMethods->xClose(Real(file));
  }
  static int Sync(sqlite3_file* file, int flags) {
    // Noted before the sync runs, so a sync that fails is in the list too.
    if (current) current->synced.push_back(*reinterpret_cast<File*>(file)->name);
    return Real(file)->pMethods->xSync(Real(file), flags);
  }

  static inline SyncCountingVfs* current = nullptr;
  // Filled in by position, so the order must match sqlite3_io_methods. The leading 3 is iVersion,
  // which tells SQLite that the table goes on through the shared-memory methods to xFetch and
  // xUnfetch.
  static inline const sqlite3_io_methods methods = {
      3,
      &Close,
      [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
        return Real(f)->pMethods->xRead(Real(f), b, n, o);
      },
      [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
        return Real(f)->pMethods->xWrite(Real(f), b, n, o);
      },
      [](sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); },
      &Sync,
      [](sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); },
      [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xLock(Real(f), lock); },
      [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xUnlock(Real(f), lock); },
      [](sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); },
      [](sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); },
      [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); },
      [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); },
      [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
        return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
      },
      [](sqlite3_file* f, int offset, int n, int flags) {
        return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
      },
      [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); },
      [](sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); },
      [](sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
        return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
      },
      [](sqlite3_file* f, sqlite3_int64 offset, void* page) {
        return Real(f)->pMethods->xUnfetch(Real(f), offset, page);
      },
  };

  sqlite3_vfs* real = nullptr;
  sqlite3_vfs vfs{};
};
