#pragma once

class QFileSystemModel;
class QObject;
class QTreeView;

namespace maintenance {

// A tree of the machine's folders (names only) and its model, owned by owner.
struct FolderTree {
    QFileSystemModel* model;
    QTreeView* view;
};
FolderTree makeFolderTree(QObject* owner);

} // namespace maintenance
