#pragma once

#include "model/VLActivity.h"
#include "model/VLFavo.h"

#include <QWidget>

class PlatformWebView;
class QLabel;

// The page on which a finished voice report is viewed in the platform's web
// application: the circle and the report's summary at the left, the report
// page in the middle. The web view is made when the first report opens (the
// web engine starts only when a user needs it), on an off-the-record profile
// that holds the login cookies for the platform's hosts alone, installed
// then, once; the overlay host sets the view's address.
class ReportViewForm : public QWidget {
    Q_OBJECT

public:
    explicit ReportViewForm(QWidget* parent = nullptr);
    ~ReportViewForm() override;

    void SetCurrentGroup(const VLFavoGroup& group);
    // The report being viewed, shown in the left panel on the next show.
    void SetActivity(const VLActivity& activity) { activity_ = activity; }
    // Loads a report page of the platform (address checked by the caller);
    // an empty address unloads the page (the view shows the blank page).
    // False when the web engine cannot be loaded.
    bool Load(const QUrl& address);

    // Null until the first report opens.
    PlatformWebView* web_view() const { return web_view_; }
    QLabel* portrait_label() const { return portrait_label_; }
    QLabel* name_label() const { return name_label_; }
    QLabel* description_label() const { return description_label_; }
    QLabel* summary_label() const { return summary_label_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* BuildLeftPanel();
    PlatformWebView* BuildWebView();

    QWidget* left_panel_ = nullptr;
    QWidget* web_area_ = nullptr;
    QLabel* portrait_label_ = nullptr;
    QLabel* name_label_ = nullptr;
    QLabel* description_label_ = nullptr;
    QLabel* summary_label_ = nullptr;
    PlatformWebView* web_view_ = nullptr;
    QWidget* right_panel_ = nullptr;
    VLActivity activity_;
    VLFavoGroup current_group_;
};
