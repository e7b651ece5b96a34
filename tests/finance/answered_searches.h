#pragma once

#include "forms/search_screens.h"

#include <QHash>
#include <QList>
#include <QVariant>

// The search screens a registry opens, answering with the key given for
// each table (none for a table without one) and recording what was asked.
struct AnsweredSearches final : forms::SearchScreens {
    QHash<QString, QVariant> keys;
    QList<forms::SearchRequest> asked;
    std::optional<QVariant> open(const forms::SearchRequest& request, QWidget*) override
    {
        asked << request;
        const auto key = keys.constFind(request.table);
        return key == keys.constEnd() ? std::nullopt : std::optional<QVariant>(*key);
    }
};
