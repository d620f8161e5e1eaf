/*
 * Replaces a file through direct POSIX calls, because the result depends on fsync and on the order
 * of the steps. Write fills, syncs and closes a temporary file, and renames it only if all of that
 * succeeded; otherwise it deletes the temporary and leaves the target untouched. The first failure
 * decides the text in aError.
 */
#include "engine/prefs/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

namespace Engine {
namespace {

// Call right after the failing system call: it reads errno.
std::string Failure(std::string_view aAction, const std::filesystem::path& aPath) {
    return fmt::format("cannot {} '{}': {}", aAction, aPath.string(), std::strerror(errno));
}

bool WriteAll(int aFileDescriptor, std::string_view aBytes) {
    std::size_t written = 0;
    while (written < aBytes.size()) {
        const ssize_t result = ::write(aFileDescriptor, aBytes.data() + written, aBytes.size() - written);
        // An interrupted call wrote nothing and is repeated. A short write is no error either: the
        // loop goes on at the first unwritten byte.
        if (result < 0 && errno == EINTR) continue;
        if (result < 0) return false;
        written += static_cast<std::size_t>(result);
    }
    return true;
}

// Makes the rename itself durable.
bool SyncFolder(const std::filesystem::path& aFolder, std::string& aError) {
    const int fileDescriptor = ::open(aFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fileDescriptor < 0) {
        aError = Failure("open the folder", aFolder);
        return false;
    }
    // Some file systems cannot sync a folder (EINVAL); there the rename is as durable as they allow.
    const bool synced = ::fsync(fileDescriptor) == 0 || errno == EINVAL;
    // Must come before close, which may change the errno that Failure reads.
    if (!synced) aError = Failure("sync the folder", aFolder);
    ::close(fileDescriptor);
    return synced;
}

} // namespace

bool AtomicFile::Write(const std::filesystem::path& aPath, std::string_view aBytes, std::string& aError) {
    // A bare name such as "prefs.dat" has an empty parent path, which could not be opened as a
    // folder later on.
    const std::filesystem::path folder = aPath.has_parent_path() ? aPath.parent_path() : std::filesystem::path(".");
    std::error_code folderError;
    std::filesystem::create_directories(folder, folderError);
    if (folderError) {
        aError = fmt::format("cannot create the folder '{}': {}", folder.string(), folderError.message());
        return false;
    }

    // Staying in the target's folder keeps the rename within one directory. The suffix is added to
    // the whole name: "a.json" becomes "a.json.tmp".
    std::filesystem::path temporary = aPath;
    temporary += ".tmp";
    const int fileDescriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fileDescriptor < 0) {
        aError = Failure("create", temporary);
        return false;
    }
    bool complete = WriteAll(fileDescriptor, aBytes);
    if (!complete) {
        aError = Failure("write", temporary);
    } else if (::fsync(fileDescriptor) != 0) {
        complete = false;
        aError = Failure("sync", temporary);
    }
    // Closes after a failure too; testing `complete` last keeps the earlier message.
    if (::close(fileDescriptor) != 0 && complete) {
        complete = false;
        aError = Failure("close", temporary);
    }
    if (complete && ::rename(temporary.c_str(), aPath.c_str()) != 0) {
        complete = false;
        aError = Failure(fmt::format("rename '{}' to", temporary.string()), aPath);
    }
    if (!complete) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename is done by now, so a failure here leaves the new contents at aPath.
    return SyncFolder(folder, aError);
}

} // namespace Engine
