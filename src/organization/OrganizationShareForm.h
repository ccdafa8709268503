#pragma once

#include "model/VLOrganization.h"
#include "widgets/ShareCardForm.h"

// The overlay "分享机构": the organisation's link (the API root, "org/", its
// URL name and "/") as text and as a QR code, which can be copied and saved.
// The overlay host hands it the organisation of the page shown last; the
// link is built anew at every showing.
class OrganizationShareForm : public ShareCardForm {
    Q_OBJECT

public:
    explicit OrganizationShareForm(QWidget* parent = nullptr);

    void SetOrganization(const VLOrganization& organization) { organization_ = organization; }
    const VLOrganization& organization() const { return organization_; }

protected:
    QString QrcodeFileName() const override;
    void showEvent(QShowEvent* event) override;

private:
    VLOrganization organization_;
};
