#pragma once

#include "core/Questionnaire.h"
#include "core/Response.h"

#include <QList>
#include <QString>

#include <array>

namespace quorvia {

/// A subject's answer sheet: the code its row is stored under and the 75 responses.
struct AnswerSheet {
    QString code;
    std::array<Response, ItemCount> responses{};

    /// Response of item 1 … 75.
    const Response& response(int item) const { return responses[item - 1]; }
    void setResponse(int item, Response response) { responses[item - 1] = response; }

    int unansweredCount() const
    {
        int n = 0;
        for (const Response& r : responses)
            n += r.isAnswered() ? 0 : 1;
        return n;
    }
    /// The items whose responses differ from another sheet's, in item order.
    QList<int> itemsDifferingFrom(const AnswerSheet& other) const
    {
        QList<int> items;
        for (int item = 1; item <= ItemCount; ++item)
            if (response(item) != other.response(item))
                items.append(item);
        return items;
    }

    bool operator==(const AnswerSheet&) const = default;
};

} // namespace quorvia
