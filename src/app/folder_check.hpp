// Whether a folder is a sensible place for a file dialog to open in. A dialog that lists a
// kernel's pseudo file system (/proc, /sys, /dev, ...) finds files that block when read or
// never end, and is no place for sounds or banks anyway.
#pragma once

#include <QString>

namespace zelk::app {

/// True when `folder` lies on a file system whose entries are made up by the kernel rather
/// than stored: proc, sysfs, debugfs, tracefs, cgroup, devpts, securityfs, bpf, pstore,
/// configfs and the like, and a tmpfs in /dev or /sys (devtmpfs reports itself as tmpfs; a
/// container mounts a plain tmpfs on /dev, systemd one on /sys/fs/cgroup). An ordinary tmpfs
/// such as /tmp is not. False when the folder cannot be examined.
bool isOnPseudoFileSystem(const QString& folder);

/// True when `folder` names an existing folder (symbolic links followed) on a file system
/// that stores files: not empty, not gone, not a file, not on a pseudo file system.
bool isUsableFolder(const QString& folder);

} // namespace zelk::app
