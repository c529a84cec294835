/*
 * Turns inotify events into one OnChange call per changed folder. SetFolders keeps the kernel's
 * watches and the Folders map in step; ReadEvents uses that map to turn an event's watch
 * descriptor into a path, collects the paths in Changed and starts a timer, whose timeout runs
 * Report. If inotify cannot be opened, Fd stays negative and SetFolders does nothing.
 */
#include "framework/FolderWatcher.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QTimer>
#include <map>
#include <set>

#include "framework/Application.h"
#include "framework/internal/QtApplication.h"

namespace {

constexpr uint32_t WatchedEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                   IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;
// Changes that come within this time of each other are reported together.
constexpr int GatherMs = 30;

}  // namespace

struct TFolderWatcher::TImpl {
  TChangeEvent OnChange;
  int Fd = -1;
  std::unique_ptr<QSocketNotifier> Notifier;
  QTimer Gather;
  std::map<int, std::string> Folders;  // by watch descriptor
  std::set<std::string> Changed;

  void ReadEvents() {
    alignas(inotify_event) char buffer[16384];
    ssize_t length;
    while ((length = read(Fd, buffer, sizeof buffer)) > 0) {
      for (char* at = buffer; at < buffer + length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(at);
        // Events still queued for a watch that SetFolders has dropped find no folder and are
        // skipped.
        if (auto folder = Folders.find(event->wd); folder != Folders.end()) {
          Changed.insert(folder->second);
          // The kernel sends IN_IGNORED when a watch has ended, so its descriptor is forgotten.
          if (event->mask & IN_IGNORED) Folders.erase(folder);
        }
        at += sizeof(inotify_event) + event->len;
      }
    }
    // A running timer is not restarted, so steady changes cannot put the report off for ever.
    if (!Changed.empty() && !Gather.isActive()) Gather.start();
  }

  void Report() {
    const std::set<std::string> changed = std::move(Changed);
    Changed.clear();
    for (const std::string& folder : changed) OnChange(folder);
  }
};

TFolderWatcher::TFolderWatcher(TChangeEvent OnChange) : F(std::make_unique<TImpl>()) {
  EnsureQtApplication();  // the notifier and the timer belong to the GUI thread's loop
  F->OnChange = std::move(OnChange);
  F->Fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  F->Gather.setSingleShot(true);
  F->Gather.setInterval(GatherMs);
  QObject::connect(&F->Gather, &QTimer::timeout,
                   [impl = F.get()] { GuardedCall(nullptr, [impl] { impl->Report(); }); });
  // Without notifications (the system's limit reached) the views show what they read.
  if (F->Fd < 0) return;
  F->Notifier = std::make_unique<QSocketNotifier>(F->Fd, QSocketNotifier::Read);
  QObject::connect(F->Notifier.get(), &QSocketNotifier::activated,
                   [impl = F.get()] { GuardedCall(nullptr, [impl] { impl->ReadEvents(); }); });
}

TFolderWatcher::~TFolderWatcher() {
  // The notifier goes first, as it must not watch a closed descriptor.
  F->Notifier.reset();
  if (F->Fd >= 0) close(F->Fd);
}

void TFolderWatcher::SetFolders(const std::vector<std::string>& Folders) {
  if (F->Fd < 0) return;
  const std::set<std::string> wanted(Folders.begin(), Folders.end());
  for (auto it = F->Folders.begin(); it != F->Folders.end();) {
    if (wanted.count(it->second)) {
      ++it;
    } else {
      inotify_rm_watch(F->Fd, it->first);
      it = F->Folders.erase(it);
    }
  }
  for (const std::string& folder : wanted) {
    // A folder already watched gives its old descriptor again, so no duplicate arises. One that
    // cannot be watched is left out and tried again at the next call.
    const int wd = inotify_add_watch(F->Fd, folder.c_str(), WatchedEvents | IN_ONLYDIR);
    if (wd >= 0) F->Folders[wd] = folder;
  }
}
