#include "finding/FolderWalk.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <unordered_set>
#include <vector>

namespace {

// A folder's place in the walk: its root's index, then the index of each
// folder among its parent's sub-folders. Keys compare in the walk's order.
using WalkKey = std::vector<int>;

WalkKey Child(const WalkKey& parent, int index)
{
    WalkKey key = parent;
    key.push_back(index);
    return key;
}

// The first key after every folder below key.
WalkKey AfterSubtree(WalkKey key)
{
    ++key.back();
    return key;
}

QString ChildPath(const QString& parent, const QString& name)
{
    return parent.endsWith(QLatin1Char('/')) ? parent + name : parent + QLatin1Char('/') + name;
}

// Lists folders ahead of the walk on a few threads, nearest first in the
// walk's order, and hands each listing over when the walk reaches it. What
// it reads ahead is bounded, and it never reads a folder that the walk
// might refuse to enter (mayReadAhead decides).
class ReadAhead
{
public:
    using Filter = std::function<bool(const QString& path, bool isLink)>;

    ReadAhead(const FolderSource& source, const ListingRules& rules, int threads, Filter filter)
        : source_(source), rules_(rules), mayReadAhead_(std::move(filter))
    {
        for (int i = 0; i < threads; ++i)
            threads_.emplace_back([this] { Run(); });
    }

    ~ReadAhead()
    {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        work_.notify_all();
        for (std::thread& thread : threads_)
            thread.join();
    }

    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // The listing of path, whose place is key: read ahead, or read now.
    // A listing that is not Ok comes back when cancel is set meanwhile.
    FolderListing Take(const WalkKey& key, const QString& path, const std::atomic<bool>& cancel)
    {
        std::unique_lock lock(mutex_);
        PassTo(key);
        for (;;) {
            const auto found = done_.find(key);
            if (found != done_.end()) {
                FolderListing listing = std::move(found->second);
                done_.erase(found);
                // Readers that ran far enough ahead wait until the walk has
                // taken a good part of it, not for each listing it takes.
                if (full_ && done_.size() + inFlight_.size() <= kResumeAhead) {
                    full_ = false;
                    work_.notify_all();
                }
                return listing;
            }
            if (!inFlight_.count(key))
                break;
            awaited_ = key;
            ready_.wait_for(lock, std::chrono::milliseconds(50));
            awaited_.clear();
            if (cancel)
                return {};
        }
        pending_.erase(key);
        lock.unlock();
        FolderListing listing = source_.List(path, rules_);
        auto next = SubFoldersToRead(key, path, listing);
        lock.lock();
        WakeReaders(Queue(std::move(next)));
        return listing;
    }

    // The walk has gone past key and everything below it.
    void Skip(const WalkKey& key)
    {
        std::lock_guard lock(mutex_);
        PassTo(AfterSubtree(key));
    }

private:
    void PassTo(const WalkKey& key)
    {
        if (key <= passed_)
            return;
        passed_ = key;
        done_.erase(done_.begin(), done_.lower_bound(key));
        pending_.erase(pending_.begin(), pending_.lower_bound(key));
    }

    // Worked out without the lock, so that the readers do not wait on
    // each other for it.
    std::vector<std::pair<WalkKey, QString>>
    SubFoldersToRead(const WalkKey& key, const QString& path, const FolderListing& listing) const
    {
        std::vector<std::pair<WalkKey, QString>> next;
        if (threads_.empty() || !listing.Ok)
            return next;
        for (int i = 0; i < listing.SubFolders.size(); ++i) {
            const QString& name = listing.SubFolders.at(i);
            QString child = ChildPath(path, name);
            if (mayReadAhead_(child, listing.LinkedSubFolders.contains(name)))
                next.emplace_back(Child(key, i), std::move(child));
        }
        return next;
    }

    // Returns how many were new.
    int Queue(std::vector<std::pair<WalkKey, QString>> next)
    {
        int queued = 0;
        for (auto& [key, path] : next) {
            if (!(key < passed_) && pending_.emplace(std::move(key), std::move(path)).second)
                ++queued;
        }
        return queued;
    }

    // Wakes only as many readers as there is work for: waking them all for
    // each folder costs more than the reading.
    void WakeReaders(int work)
    {
        for (int i = 0; i < std::min(work, idle_); ++i)
            work_.notify_one();
    }

    // Each reader takes a few folders at a time, nearest first, so that the
    // readers and the walk meet at the lock once per batch, not per folder.
    void Run()
    {
        struct Read
        {
            WalkKey Key;
            QString Path;
            FolderListing Listing;
            std::vector<std::pair<WalkKey, QString>> Next;
        };
        std::vector<Read> batch;
        std::unique_lock lock(mutex_);
        while (!stop_) {
            if (done_.size() + inFlight_.size() >= kMostAhead)
                full_ = true;
            if (pending_.empty() || full_) {
                ++idle_;
                work_.wait(lock);
                --idle_;
                continue;
            }
            batch.clear();
            while (!pending_.empty() && batch.size() < kBatch) {
                auto first = pending_.begin();
                inFlight_.insert(first->first);
                batch.push_back({first->first, std::move(first->second), {}, {}});
                pending_.erase(first);
            }
            lock.unlock();
            for (Read& read : batch) {
                read.Listing = source_.List(read.Path, rules_);
                read.Next = SubFoldersToRead(read.Key, read.Path, read.Listing);
            }
            lock.lock();
            int queued = 0;
            bool awaited = false;
            for (Read& read : batch) {
                inFlight_.erase(read.Key);
                awaited = awaited || read.Key == awaited_;
                if (read.Key < passed_)
                    continue;
                queued += Queue(std::move(read.Next));
                done_.emplace(std::move(read.Key), std::move(read.Listing));
            }
            WakeReaders(queued);
            if (awaited)
                ready_.notify_one();
        }
    }

    static constexpr std::size_t kBatch = 4;
    static constexpr std::size_t kMostAhead = 4096;
    static constexpr std::size_t kResumeAhead = kMostAhead * 3 / 4;

    const FolderSource& source_;
    const ListingRules rules_;
    const Filter mayReadAhead_;
    std::mutex mutex_;
    std::condition_variable work_;
    std::condition_variable ready_;
    std::map<WalkKey, QString> pending_;
    std::set<WalkKey> inFlight_;
    std::map<WalkKey, FolderListing> done_;
    WalkKey passed_;
    WalkKey awaited_;   // what the walk waits for, if anything
    int idle_ = 0;      // readers waiting for work
    bool full_ = false; // readers wait until the walk has taken some
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

struct FolderIdentity
{
    quint64 Device;
    quint64 Inode;
    bool operator==(const FolderIdentity&) const = default;
};

struct FolderIdentityHash
{
    std::size_t operator()(const FolderIdentity& id) const
    {
        return std::hash<quint64>()(id.Device * 1000003u ^ id.Inode);
    }
};

// One step of the walk still to come.
struct WalkItem
{
    WalkKey Key;
    QString Path; // "" for the Network node
    int Root = 0;
    bool IsLink = false;
    bool IsPlace = false; // a place under the Network node
    QString Server;       // of such a place
};

class Walk
{
public:
    Walk(const WalkSettings& settings, const FolderSource& source, const WalkQuestions& questions,
         const std::atomic<bool>& cancel)
        : settings_(settings), source_(source), questions_(questions), cancel_(cancel)
    {
        rules_.Patterns = SearchPatterns(settings.Patterns);
        rules_.ShowHidden = settings.ShowHidden;
        pseudo_ = PseudoFolders(settings.Mounts);
        pseudoSet_ = QSet<QString>(pseudo_.begin(), pseudo_.end());
        for (const MountEntry& mount : settings.Mounts) {
            if (ClassifyMount(mount) != MountKind::Network)
                continue;
            const QString root = QDir::cleanPath(mount.RootPath);
            if (IsGvfsMount(mount))
                gvfsRoots_.insert(root);
            else
                networkRoots_.insert(root, ServerOfDevice(mount.Device));
        }
        for (int i = 0; i < settings.Roots.size(); ++i) {
            const QString& path = settings.Roots.at(i).Path;
            if (!path.isEmpty() && !rootPaths_.contains(path))
                rootPaths_.insert(path, i);
        }
    }

    WalkOutcome Run()
    {
        int threads = settings_.ReadAheadThreads;
        if (threads < 0)
            threads = std::clamp(QThread::idealThreadCount() - 1, 1, 8);
        // A folder met while listing its parent is inside a folder the walk
        // entered, so only the folder itself needs looking at.
        ReadAhead ahead(source_, rules_, threads, [this](const QString& path, bool isLink) {
            return !isLink && !pseudoSet_.contains(path) && !NetworkPlaceAt(path) &&
                   !rootPaths_.contains(path);
        });
        ahead_ = &ahead;
        PlaceStart(settings_.Start);
        WalkOutcome outcome = Steps();
        ahead_ = nullptr;
        outcome.FoldersSearched = static_cast<int>(searched_);
        return outcome;
    }

private:
    enum class Permission { Unasked, Yes, No };

    struct Place
    {
        bool IsPlace = false;
        QString Server;
    };

    WalkOutcome Steps()
    {
        long long limit =
            static_cast<long long>(settings_.InitialSearchCount) + settings_.NextSearchCount;
        while (!stack_.empty()) {
            if (cancel_)
                return Cancelled();
            WalkItem item = std::move(stack_.back());
            stack_.pop_back();

            if (item.Path.isEmpty()) {
                EnterNetworkNode(item);
                continue;
            }
            if (!MayEnter(item, true)) {
                ahead_->Skip(item.Key);
                continue;
            }
            if (cancel_)
                return Cancelled();
            if (searched_ >= limit) {
                const bool goOn = Ask(questions_.ContinueSearch);
                if (cancel_)
                    return Cancelled();
                if (!goOn) {
                    WalkOutcome stopped;
                    stopped.How = WalkOutcome::End::Stopped;
                    stopped.Next = StartAt(item);
                    return stopped;
                }
                limit += settings_.NextSearchCount;
            }
            const FolderListing listing = ahead_->Take(item.Key, item.Path, cancel_);
            if (cancel_)
                return Cancelled();
            if (!listing.Ok)
                continue; // gone, or not readable: passed over
            if (!visited_.insert({listing.Device, listing.Inode}).second) {
                ahead_->Skip(item.Key);
                continue;
            }
            ++searched_;
            PushSubFolders(item, listing, 0);
            if (listing.HasMatch) {
                WalkOutcome found;
                found.How = WalkOutcome::End::Found;
                found.FoundFolder = item.Path;
                found.EndReached = stack_.empty();
                found.Next = stack_.empty() ? SearchStart::Top() : StartAt(stack_.back());
                return found;
            }
        }
        return {};
    }

    WalkOutcome Cancelled() const
    {
        WalkOutcome cancelled;
        cancelled.How = WalkOutcome::End::Cancelled;
        cancelled.Next = settings_.Start;
        return cancelled;
    }

    bool Ask(const std::function<bool()>& question) const { return question && question(); }

    void EnterNetworkNode(const WalkItem& node)
    {
        // Asked every time the walk comes to it.
        const bool yes = Ask(questions_.SearchNetwork);
        permission_ = yes ? Permission::Yes : Permission::No;
        if (!yes || cancel_)
            return;
        PushPlaces(node, NetworkPlacesOf(settings_.Mounts), 0);
    }

    void PushPlaces(const WalkItem& node, const QList<NetworkPlace>& places, int from)
    {
        for (int i = static_cast<int>(places.size()) - 1; i >= from; --i) {
            const NetworkPlace& place = places.at(i);
            stack_.push_back(
                {Child(node.Key, i), place.Path, node.Root, false, true, place.Server});
        }
    }

    void PushSubFolders(const WalkItem& parent, const FolderListing& listing, int from)
    {
        for (int i = static_cast<int>(listing.SubFolders.size()) - 1; i >= from; --i) {
            const QString& name = listing.SubFolders.at(i);
            stack_.push_back({Child(parent.Key, i),
                              ChildPath(parent.Path, name),
                              parent.Root,
                              listing.LinkedSubFolders.contains(name),
                              false,
                              {}});
        }
    }

    bool IsPseudo(const QString& path) const
    {
        return std::any_of(pseudo_.begin(), pseudo_.end(),
                           [&path](const QString& folder) { return IsAtOrBelow(path, folder); });
    }

    // Whether path is where a network file system is mounted (or one of the
    // places inside a gvfs mount), and whose it is.
    std::optional<Place> NetworkPlaceAt(const QString& path) const
    {
        const auto mount = networkRoots_.constFind(path);
        if (mount != networkRoots_.cend())
            return Place{true, *mount};
        if (gvfsRoots_.contains(path))
            return Place{true, {}};
        if (gvfsRoots_.isEmpty())
            return std::nullopt;
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        if (slash > 0 && gvfsRoots_.contains(path.left(slash)))
            return Place{true, ServerOfGvfsPlace(path.mid(slash + 1))};
        return std::nullopt;
    }

    // The network place that path lies in, if any.
    std::optional<Place> NetworkPlaceAround(const QString& path) const
    {
        for (auto it = networkRoots_.cbegin(); it != networkRoots_.cend(); ++it) {
            if (IsAtOrBelow(path, it.key()))
                return Place{true, it.value()};
        }
        for (const QString& root : gvfsRoots_) {
            if (IsAtOrBelow(path, root)) {
                const QString inside = path.mid(root.size() + 1);
                return Place{true, ServerOfGvfsPlace(inside.section(QLatin1Char('/'), 0, 0))};
            }
        }
        return std::nullopt;
    }

    bool IsRootItem(const WalkItem& item) const { return item.Key.size() == 1; }

    // The rules every folder passes before the walk enters it. The network
    // question is asked only when ask is set.
    bool MayEnter(const WalkItem& item, bool ask)
    {
        // Below a root, the walk only meets folders inside folders it
        // entered: a pseudo file system starts right there or not at all.
        const bool reachedByWalk = item.Key.size() > 1 && !item.IsLink;
        if (reachedByWalk ? pseudoSet_.contains(item.Path) : IsPseudo(item.Path))
            return false;
        const auto root = rootPaths_.constFind(item.Path);
        if (root != rootPaths_.cend() && *root != item.Root)
            return false; // a root is searched as a root, at its first place
        if (!IsRootItem(item) && !item.IsPlace && !settings_.ShowHidden &&
            item.Path.at(item.Path.lastIndexOf(QLatin1Char('/')) + 1) == QLatin1Char('.'))
            return false;

        std::optional<Place> place;
        if (item.IsPlace)
            place = Place{true, item.Server};
        else
            place = NetworkPlaceAt(item.Path);
        if (item.IsLink) {
            const QString target = source_.CanonicalPath(item.Path);
            if (target.isEmpty() || IsPseudo(target))
                return false;
            // A link to the folder that holds it, or to one above it, would
            // lead the walk round in a circle.
            const QString holder = source_.CanonicalPath(QFileInfo(item.Path).path());
            if (!holder.isEmpty() && IsAtOrBelow(holder, target))
                return false;
            const auto targetRoot = rootPaths_.constFind(target);
            if (targetRoot != rootPaths_.cend() && *targetRoot != item.Root)
                return false;
            if (!place)
                place = NetworkPlaceAround(target);
        }
        if (!place)
            return true;
        if (IsSameComputer(place->Server, settings_.NetworkComputer))
            return false;
        if (!ask)
            return true;
        if (permission_ == Permission::Unasked)
            permission_ = Ask(questions_.SearchNetwork) ? Permission::Yes : Permission::No;
        return permission_ == Permission::Yes;
    }

    SearchStart StartAt(const WalkItem& item) const
    {
        const WalkRoot& root = settings_.Roots.at(item.Root);
        if (item.Path.isEmpty())
            return SearchStart::Network();
        if (root.IsNetworkNode())
            return SearchStart::Network(item.Path);
        return SearchStart::Folder(item.Path, root.Path);
    }

    // Fills the stack so that the walk begins at start and goes on from
    // there to the end of the tree.
    void PlaceStart(const SearchStart& start)
    {
        const QList<WalkRoot>& roots = settings_.Roots;
        int rootIndex = -1;
        switch (start.Where) {
        case SearchStart::Kind::Top:
            break;
        case SearchStart::Kind::NetworkNode:
            for (int i = 0; i < roots.size(); ++i) {
                if (roots.at(i).IsNetworkNode())
                    rootIndex = i;
            }
            break;
        case SearchStart::Kind::Folder:
            rootIndex = RootOf(start);
            break;
        }
        if (rootIndex < 0) {
            PushRoots(0);
            return;
        }
        PushRoots(rootIndex + 1);
        WalkItem root{{rootIndex}, roots.at(rootIndex).Path, rootIndex, false, false, {}};
        if (start.Where != SearchStart::Kind::NetworkNode || start.Path.isEmpty()) {
            Descend(root, QDir::cleanPath(start.Path));
            return;
        }
        // A folder under the Network node: the place it lies in first.
        const QString path = QDir::cleanPath(start.Path);
        const QList<NetworkPlace> places = NetworkPlacesOf(settings_.Mounts);
        for (int i = 0; i < places.size(); ++i) {
            if (!IsAtOrBelow(path, places.at(i).Path))
                continue;
            PushPlaces(root, places, i + 1);
            Descend({Child(root.Key, i), places.at(i).Path, rootIndex, false, true,
                     places.at(i).Server},
                    path);
            return;
        }
    }

    void PushRoots(int from)
    {
        const QList<WalkRoot>& roots = settings_.Roots;
        for (int i = static_cast<int>(roots.size()) - 1; i >= from; --i)
            stack_.push_back({{i}, roots.at(i).Path, i, false, false, {}});
    }

    // The folder root a start lies under: the one the search named, else
    // the path's first place in the tree (the deepest root holding it; a
    // folder that is a root lies at that root).
    int RootOf(const SearchStart& start) const
    {
        const QList<WalkRoot>& roots = settings_.Roots;
        const QString path = QDir::cleanPath(start.Path);
        if (!start.Root.isEmpty()) {
            for (int i = 0; i < roots.size(); ++i) {
                if (roots.at(i).Path == start.Root && IsAtOrBelow(path, start.Root))
                    return i;
            }
        }
        int best = -1;
        for (int i = 0; i < roots.size(); ++i) {
            const QString& rootPath = roots.at(i).Path;
            if (rootPath.isEmpty() || !IsAtOrBelow(path, rootPath))
                continue;
            if (best < 0 || rootPath.size() > roots.at(best).Path.size())
                best = i;
        }
        return best;
    }

    // From item down to path, which lies at or below it: every folder on
    // the way is passed (its sub-folders before the way down are not walked,
    // those after it are), and path itself is walked as usual.
    void Descend(WalkItem item, const QString& path)
    {
        for (;;) {
            if (item.Path.isEmpty() || item.Path == path || !IsAtOrBelow(path, item.Path)) {
                stack_.push_back(std::move(item));
                return;
            }
            if (!MayEnter(item, false))
                return;
            const FolderListing listing = source_.List(item.Path, rules_);
            if (!listing.Ok)
                return;
            const QString rest = path.mid(item.Path.size())
                                     .section(QLatin1Char('/'), 0, 0, QString::SectionSkipEmpty);
            const qsizetype exact = listing.SubFolders.indexOf(rest);
            int after = 0;
            if (exact >= 0) {
                after = static_cast<int>(exact) + 1;
            } else {
                // Gone since: the walk goes on where it would have stood.
                while (after < listing.SubFolders.size() &&
                       CompareFolderNames(listing.SubFolders.at(after), rest) <= 0)
                    ++after;
            }
            PushSubFolders(item, listing, after);
            if (exact < 0)
                return;
            item = WalkItem{Child(item.Key, static_cast<int>(exact)),
                            ChildPath(item.Path, rest),
                            item.Root,
                            listing.LinkedSubFolders.contains(rest),
                            false,
                            {}};
        }
    }

    const WalkSettings& settings_;
    const FolderSource& source_;
    const WalkQuestions& questions_;
    const std::atomic<bool>& cancel_;
    ListingRules rules_;
    QStringList pseudo_;
    QSet<QString> pseudoSet_;
    QHash<QString, QString> networkRoots_; // mount folder, server
    QSet<QString> gvfsRoots_;
    QHash<QString, int> rootPaths_; // folder of a root, its first index
    std::vector<WalkItem> stack_;   // the next step last
    std::unordered_set<FolderIdentity, FolderIdentityHash> visited_;
    Permission permission_ = Permission::Unasked;
    long long searched_ = 0;
    ReadAhead* ahead_ = nullptr;
};

} // namespace

WalkOutcome WalkFolders(const WalkSettings& settings, const FolderSource& source,
                        const WalkQuestions& questions, const std::atomic<bool>& cancel)
{
    return Walk(settings, source, questions, cancel).Run();
}
