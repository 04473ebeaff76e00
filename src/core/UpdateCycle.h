#pragma once

// The refresh of one item and the timer's tick handler, provided by the updating library.
class UpdateCycle {
public:
    virtual ~UpdateCycle() = default;
    virtual void UpdateItem(int intIndex) = 0;
    virtual void UpdateTimer_Timer() = 0;
    // An update pass is running.
    virtual bool busy() const { return false; }
};
