#pragma once
// Sits on a point (or an area) inside a container and shuts in whatever arrives
// there while the container is closed: a toy reset into a closed cupboard cannot
// be picked up until the cupboard opens. Containers give their points one of these
// themselves; scene data may add it too and name the container in `myLocker`.

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace boo {

class ContentsContainer;

class ForHandlingLockerOnReset : public Script {
public:
    /// The locker, curtain or cell door that holds this point.
    Ref<ContentsContainer> myLocker;
    bool hasChild = false;

    ForHandlingLockerOnReset() { wantsUpdate(); }
    void start() override { hasChild = false; }
    void update() override;

    ContentsContainer* container() const { return myLocker.get(); }
    void watch(ContentsContainer& c) { myLocker = &c; }
};

}  // namespace boo
