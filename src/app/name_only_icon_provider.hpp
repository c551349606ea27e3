// Icons and type texts for the file dialogs' list, decided from a file's name and kind alone.
// Qt's own provider asks the MIME database, which opens and reads any regular file whose
// name does not settle its type; in a folder such as /proc that read blocks (/proc/kmsg) and
// the window freezes. This one never opens a file, whatever the folder holds.
#pragma once

#include <QFileIconProvider>

namespace zelk::app {

class NameOnlyIconProvider : public QFileIconProvider {
  public:
    using QFileIconProvider::icon;
    /// The folder or drive icon for those; for a regular file the theme's icon of the type
    /// its name suggests, else the plain file icon, which every other kind gets as well.
    QIcon icon(const QFileInfo& info) const override;
    /// For a regular file the description of the type its name suggests; for anything else
    /// Qt's own text ("Folder", "Shortcut", ...), which never needs the file's contents.
    QString type(const QFileInfo& info) const override;
};

} // namespace zelk::app
