#pragma once

// Marks the time a modal dialog runs its own event loop. While any does, the windows that own
// the dialogs must stay: a shutdown request waits until the last modal loop has ended.
class ModalScope {
public:
    ModalScope() { ++s_depth; }
    ~ModalScope() { --s_depth; }
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

    static int depth() { return s_depth; }

private:
    static inline int s_depth = 0;
};
