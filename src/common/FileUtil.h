#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "common/IFileUtil.h"

namespace pf::io {
class Storage;
}

namespace velloran {

// Files below the app's private storage directory: downloaded games, cached icons, stored
// override bundles. Writes are atomic (a crash never leaves half a file). Until init() the
// directory is pf::io::Storage's process-wide root.
//
// One instance for the whole run (getInstance()); registered in InstanceManager as IFileUtil.
class FileUtil : public IFileUtil {
public:
    // Fails with "Singleton can only be accessed through FileUtil.getInstance()" when the
    // instance exists already.
    FileUtil();
    ~FileUtil() override;

    static std::shared_ptr<FileUtil> getInstance();
    // Tests only.
    static void resetInstance();

    // Uses `directory` as the storage directory and marks it as not to be backed up.
    void init(const std::filesystem::path& directory);
    std::filesystem::path getBaseDir() const;

    pf::core::Status removeLoadedFolder(std::string_view path) override;
    pf::core::Status saveBinaryFileAtLocation(std::string_view path, std::string_view bytes) override;
    pf::core::Result<std::string> readBinaryFileAtLocation(std::string_view path) override;
    bool exists(std::string_view path) override;

    pf::core::Status saveBinaryFile(std::string_view file, std::string_view bytes);
    pf::core::Status saveTextFile(std::string_view file, std::string_view text);
    pf::core::Result<std::string> readBinaryFile(std::string_view file);
    pf::core::Result<std::string> readTextFile(std::string_view file);

private:
    pf::io::Storage& storage() const;

    std::shared_ptr<pf::io::Storage> storage_;  // null until init

    inline static std::shared_ptr<FileUtil> instance_;
};

}  // namespace velloran
