// SPDX-License-Identifier: MIT
#include "ControlTestEnv.h"

#include <memory>

using namespace zrk;
using namespace zrk::test;

namespace {

// A dock site that writes down the notices it gets.
class TDockSite : public TTestWin {
public:
    using TTestWin::TTestWin;
    // Each notice reads "Name:settext:Text" or "Name:visible:0" or "Name:visible:1", with the
    // client named by Name() rather than its tag.
    Strings Notices;
    bool Accept = false;
    TPoint DropAt;
    void WndProc(TMessage& m) override {
        if (m.Msg == CM_DOCKNOTIFICATION) {
            // WParam carries the client control. LParam points to a record holding the client's
            // own message and its parameters.
            auto* client = reinterpret_cast<TControl*>(m.WParam);
            auto* rec = reinterpret_cast<TDockNotifyRec*>(m.LParam);
            std::string e = ToUtf8(client->Name());
            if (rec->ClientMsg == WM_SETTEXT)
                e += ":settext:" + ToUtf8(String(reinterpret_cast<const char16_t*>(rec->MsgLParam)));
            else if (rec->ClientMsg == CM_VISIBLECHANGED)
                e += ":visible:" + std::to_string(rec->MsgWParam);
            Notices.push_back(e);
            // The notice is consumed here and is not passed to TTestWin.
            return;
        }
        // While Accept is false, CM_DOCKCLIENT falls through to the default handling, which
        // answers 0.
        if (m.Msg == CM_DOCKCLIENT && Accept) {
            // The drop point is packed into LParam and read back signed, so an x of -3 survives
            // the round trip.
            DropAt = {GetXLParam(m.LParam), GetYLParam(m.LParam)};
            m.Result = 1;
            return;
        }
        TTestWin::WndProc(m);
    }
};

struct DockMessages : ControlEnv {
    std::unique_ptr<TForm> F;
    TDockSite* Site = nullptr;
    TTestWin* Client = nullptr;
    void SetUp() override {
        ControlEnv::SetUp();
        F.reset(MakeForm());
        Site = new TDockSite(F.get(), "S", F.get(), Bounds(0, 0, 100, 100), true);
        Client = new TTestWin(F.get(), "C", Site, Bounds(0, 0, 20, 20));
        // The client gets a Name because notices identify it by Name rather than by its tag "C".
        Client->SetName(u"Client");
    }
    void TearDown() override {
        F.reset();
        ControlEnv::TearDown();
    }
};

TEST_F(DockMessages, HostSiteHearsOfTextAndVisibility) {
    // Before any host site is set, a text change sends no notice.
    Client->SetText(u"before");
    EXPECT_TRUE(Site->Notices.empty()) << "no host site, no notices";
    Client->SetHostDockSite(Site);
    Client->SetText(u"Tools");
    // Setting the same text again sends nothing, so exactly three notices are expected.
    Client->SetText(u"Tools"); // unchanged: nothing
    Client->Hide();
    Client->Show();
    EXPECT_EQ(Site->Notices, (Strings{"Client:settext:Tools", "Client:visible:0", "Client:visible:1"}));
}

TEST_F(DockMessages, FreedSiteIsForgotten) {
    auto* other = new TDockSite(F.get(), "O", F.get(), Bounds(100, 0, 50, 50), true);
    Client->SetHostDockSite(other);
    // Deleting the host site must clear the client's HostDockSite.
    delete other;
    EXPECT_EQ(Client->HostDockSite(), nullptr);
    Client->SetText(u"after"); // would reach freed memory if remembered
}

TEST_F(DockMessages, DockClientIsRefusedUnlessAnswered) {
    EXPECT_EQ(Client->Perform(CM_DOCKCLIENT, 0, MakeLParam(3, 4)), 0) << "a plain control refuses";
    Site->Accept = true;
    EXPECT_EQ(Site->Perform(CM_DOCKCLIENT, 0, MakeLParam(-3, 40)), 1);
    EXPECT_EQ(Site->DropAt, (TPoint{-3, 40}));
    EXPECT_EQ(Site->Perform(CM_UNDOCKCLIENT, 0, LPARAM(Client)), 0);
}

} // namespace
