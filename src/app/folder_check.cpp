#include "folder_check.hpp"

#include <QFile>
#include <QFileInfo>
#include <array>
#include <linux/magic.h>
#include <sys/statfs.h>

namespace zelk::app {

namespace {

// Not in <linux/magic.h> on every kernel's headers.
constexpr unsigned long kConfigFsMagic = 0x62656570;
constexpr unsigned long kMqueueMagic = 0x19800202;
constexpr unsigned long kFuseCtlMagic = 0x65735543;

constexpr std::array<unsigned long, 20> kPseudoFileSystems = {
    PROC_SUPER_MAGIC,      SYSFS_MAGIC,         DEVPTS_SUPER_MAGIC, DEBUGFS_MAGIC, TRACEFS_MAGIC,
    CGROUP_SUPER_MAGIC,    CGROUP2_SUPER_MAGIC, SECURITYFS_MAGIC,   BPF_FS_MAGIC,  PSTOREFS_MAGIC,
    EFIVARFS_MAGIC,        SELINUX_MAGIC,       SMACK_MAGIC,        NSFS_MAGIC,    BINFMTFS_MAGIC,
    USBDEVICE_SUPER_MAGIC, ANON_INODE_FS_MAGIC, kConfigFsMagic,     kMqueueMagic,  kFuseCtlMagic,
};

// devtmpfs says TMPFS_MAGIC, as does the tmpfs that a container mounts on /dev and the one
// that holds the cgroup (v1) hierarchies under /sys/fs/cgroup, so these are known by where
// they are; a tmpfs anywhere else (/tmp, /run/user/...) is ordinary.
bool isInKernelArea(const QString& folder) {
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    for (const QLatin1String area : {QLatin1String("/dev"), QLatin1String("/sys")}) {
        if (canonical == area || canonical.startsWith(area + QLatin1Char('/'))) {
            return true;
        }
    }
    return false;
}

} // namespace

bool isOnPseudoFileSystem(const QString& folder) {
    struct statfs info {};
    if (folder.isEmpty() || ::statfs(QFile::encodeName(folder).constData(), &info) != 0) {
        return false;
    }
    const auto type = static_cast<unsigned long>(info.f_type);
    for (const unsigned long pseudo : kPseudoFileSystems) {
        if (type == pseudo) {
            return true;
        }
    }
    return type == TMPFS_MAGIC && isInKernelArea(folder);
}

bool isUsableFolder(const QString& folder) {
    return !folder.isEmpty() && QFileInfo(folder).isDir() && !isOnPseudoFileSystem(folder);
}

} // namespace zelk::app
