#pragma once

#include "forms/search_screens.h"

#include <QList>

namespace forms::testing {

// Hands back the key the test queued (nothing while none is) and records
// what it was asked to search.
class FakeSearchScreens final : public SearchScreens {
public:
    std::optional<QVariant> open(const SearchRequest& request, QWidget*) override
    {
        requests << request;
        return answer;
    }
    QList<SearchRequest> requests;
    std::optional<QVariant> answer;
};

} // namespace forms::testing
