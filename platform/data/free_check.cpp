/*
 * Walks the object and every component it owns, at any depth, using an explicit stack. It calls
 * CheckNoHandlerWaiting on each dataset and each connection met, and one object can be checked
 * both ways.
 */
#include "platform/data/free_check.h"

#include <vector>

#include "platform/data/connection.h"
#include "platform/data/dataset.h"

void CheckFreeClosesNoWaitedDataSet(const TObject* object) {
    std::vector<const TObject*> freed{object};
    while (!freed.empty()) {
        const TObject* next = freed.back();
        freed.pop_back();
        if (const auto* dataSet = dynamic_cast<const TDataSet*>(next)) dataSet->CheckNoHandlerWaiting("关闭数据集");
        if (const auto* connection = dynamic_cast<const TCustomConnection*>(next)) connection->CheckNoHandlerWaiting();
        if (const auto* component = dynamic_cast<const TComponent*>(next))
            for (int i = 0; i < component->ComponentCount(); ++i) freed.push_back(component->Components(i));
    }
}
