/*
 * Builds a folders-only tree rooted at "/" that shows just the name column; owner owns the model,
 * and the view goes to whichever layout receives it.
 */
#include "maintenance/ui/folder_tree.h"

#include <QFileSystemModel>
#include <QTreeView>

namespace maintenance {

FolderTree makeFolderTree(QObject* owner)
{
    auto* model = new QFileSystemModel(owner);
    model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    model->setRootPath(QStringLiteral("/"));
    auto* view = new QTreeView;
    view->setModel(model);
    for (int column = 1; column < model->columnCount(); ++column)
        view->hideColumn(column);
    view->setHeaderHidden(true);
    return {model, view};
}

} // namespace maintenance
