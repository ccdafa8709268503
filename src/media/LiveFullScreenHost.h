#pragma once

class LiveFullScreenForm;

// What a live full-screen form asks of the voice report form, its Qt parent:
// page turns for every form, closing the presenter's full screen, the bullet
// switch whose state outlives each form, and the audience counts of the
// control panel. The voice report form implements it; the form reaches it
// through QObject::parent().
class LiveFullScreenHost {
public:
    virtual ~LiveFullScreenHost() = default;

    // Nothing changes on the last or the first page.
    virtual void ShowNextPage() = 0;
    virtual void ShowPreviousPage() = 0;
    // Disconnects the presenter's form from the control panel and closes it;
    // nothing when there is none (audience mirrors stay open).
    virtual void CloseLiveFullScreenForm() = 0;

    // Whether bullets fly over the presenter's form.
    virtual bool IsShowingBullets() const = 0;
    virtual void SetShowingBullets(bool show) = 0;

    // Connects the control panel's audience counts of the current report to
    // the form's OnOnlineUserCountChange.
    virtual void ConnectFullScreenUserCount(LiveFullScreenForm* form) = 0;
};
