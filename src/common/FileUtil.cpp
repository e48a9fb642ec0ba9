/*
 * Reads, writes and removes files by passing each call on to a pf::io::Storage. The private
 * storage() chooses it: the one made by init, or the process-wide one before that, so init decides
 * where later calls go. Text and binary calls take the same path without conversion, and failures
 * come back as a Status or Result.
 */
#include "common/FileUtil.h"

#include <stdexcept>

#include "common/DebugConsole.h"
#include "platform/io/Storage.h"

namespace velloran {

FileUtil::FileUtil() {
    if (instance_) {
        throw std::logic_error("Singleton can only be accessed through FileUtil.getInstance()");
    }
}

FileUtil::~FileUtil() = default;

std::shared_ptr<FileUtil> FileUtil::getInstance() {
    if (!instance_) {
        instance_ = std::make_shared<FileUtil>();
    }
    return instance_;
}

void FileUtil::resetInstance() {
    // Only this reference is dropped; whoever still holds the shared pointer keeps using the old
    // object.
    instance_.reset();
}

void FileUtil::init(const std::filesystem::path& directory) {
    storage_ = std::make_shared<pf::io::Storage>(directory);
    // A failure here is only logged. storage_ is already set, so the new directory is used even
    // though it could not be marked.
    if (pf::core::Status marked = storage_->setDoNotBackUp(); !marked) {
        DebugConsole::getInstance().error("FileUtil: cannot prepare the storage directory: " +
                                          marked.error());
    }
}

pf::io::Storage& FileUtil::storage() const {
    // Another init() replaces the object behind this reference, so it should be fetched for each
    // call and not kept.
    return storage_ ? *storage_ : pf::io::Storage::instance();
}

std::filesystem::path FileUtil::getBaseDir() const {
    return storage().root();
}

pf::core::Status FileUtil::removeLoadedFolder(std::string_view path) {
    // Removing something that does not exist counts as success, so a removal can be repeated.
    // confine() separates that case from a refused path, whose error is passed on.
    if (!storage().exists(path)) {
        // Also a refused path: there is nothing of ours there to delete.
        auto confined = pf::io::Storage::confine(path);
        return confined ? pf::core::Status::success() : pf::core::Status::failure(confined.error());
    }
    return storage().removeTree(path);
}

pf::core::Status FileUtil::saveBinaryFileAtLocation(std::string_view path, std::string_view bytes) {
    return saveBinaryFile(path, bytes);
}

pf::core::Result<std::string> FileUtil::readBinaryFileAtLocation(std::string_view path) {
    return readBinaryFile(path);
}

bool FileUtil::exists(std::string_view path) {
    return storage().exists(path);
}

pf::core::Status FileUtil::saveBinaryFile(std::string_view file, std::string_view bytes) {
    return storage().writeAll(file, bytes);
}

pf::core::Status FileUtil::saveTextFile(std::string_view file, std::string_view text) {
    return storage().writeAll(file, text);
}

pf::core::Result<std::string> FileUtil::readBinaryFile(std::string_view file) {
    return storage().readAll(file);
}

pf::core::Result<std::string> FileUtil::readTextFile(std::string_view file) {
    return storage().readAll(file);
}

}  // namespace velloran
