/*
 * Holds a tree of TTreeNode objects under a hidden root owned by TTreeNodes and shows it in a
 * QTreeView. Model presents the nodes to Qt, with each node's pointer as the index's internal
 * pointer. QtTree feeds selection and mouse actions back to the control. The quiet_ counter,
 * reported_ and reportGone_ decide when OnChange fires. Between BeginUpdate and EndUpdate the
 * model stays in a reset, so Qt hears nothing. At the end RestoreView replays expansion and
 * selection from the nodes' own fields.
 */
#include "platform/TreeView.h"

#include "platform/ControlsImpl.h"
#include "platform/EventGuard.h"
#include "platform/services/SysUtils.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <map>

namespace {

// Every item below node (node itself not counted).
int Descendants(const TTreeNode* node)
{
    // Counts recursively. A node with two children, one of which has a child, has 3.
    int n = 0;
    for (int i = 0; i < node->Count(); ++i) n += 1 + Descendants(node->Item(i));
    return n;
}

bool Inside(const TTreeNode* node, const TTreeNode* top)
{
    // Walks up the parent chain, so this is true when node is top itself or lies below it. A null
    // node gives false.
    for (const TTreeNode* n = node; n; n = n->Parent())
        if (n == top) return true;
    return false;
}

// Exposes the delegate's option set-up, so that the check box is looked for
// where the delegate draws it and takes its clicks.
struct Delegate : QStyledItemDelegate {
    using QStyledItemDelegate::QStyledItemDelegate;
    using QStyledItemDelegate::initStyleOption;
};

} // namespace

// --- the model --------------------------------------------------------------------------------

struct TTreeView::Model : QAbstractItemModel {
    explicit Model(TTreeView* v) : view(v) {}
    TTreeView* view;
    // Icons are cached by image index. SetImages clears the cache.
    std::map<int, QIcon> icons;

    TTreeNode* Root() const { return view->items_->root_.get(); }
    TTreeNode* NodeOf(const QModelIndex& i) const
    {
        // An invalid index stands for the hidden root, so top-level rows are the root's children.
        return i.isValid() ? static_cast<TTreeNode*>(i.internalPointer()) : Root();
    }
    QModelIndex IndexOf(TTreeNode* n) const
    {
        if (!n || n == Root()) return {};
        // The row comes from index_, so index_ must equal the node's position among its siblings;
        // TTreeNodes::Delete renumbers to keep that true.
        return createIndex(n->index_, 0, n);
    }

    QModelIndex index(int row, int column, const QModelIndex& parent) const override
    {
        const TTreeNode* p = NodeOf(parent);
        // Only column 0 exists.
        if (column != 0 || row < 0 || row >= p->Count()) return {};
        return createIndex(row, 0, p->children_[static_cast<size_t>(row)].get());
    }
    QModelIndex parent(const QModelIndex& child) const override
    {
        if (!child.isValid()) return {};
        return IndexOf(NodeOf(child)->parent_);
    }
    int rowCount(const QModelIndex& parent) const override
    {
        // Only column-0 items have children, following Qt's convention.
        if (parent.column() > 0) return 0;
        return NodeOf(parent)->Count();
    }
    int columnCount(const QModelIndex&) const override { return 1; }
    bool hasChildren(const QModelIndex& parent) const override { return NodeOf(parent)->HasChildren(); }

    QVariant data(const QModelIndex& i, int role) const override
    {
        if (!i.isValid()) return {};
        const TTreeNode* n = NodeOf(i);
        QVariant result;
        // Text may call OnGetText, so the reads run inside FromQt.
        FromQt([&] {
            switch (role) {
            case Qt::DisplayRole:
                result = QString::fromStdString(n->Text());
                break;
            case Qt::CheckStateRole:
                // A check state is reported only when the view shows boxes and the node has one;
                // otherwise Qt draws no box.
                if (view->checkBoxes_ && n->hasCheckBox_)
                    result = n->CheckState() == TTreeCheckState::Checked  ? Qt::Checked
                             : n->CheckState() == TTreeCheckState::Mixed ? Qt::PartiallyChecked
                                                                          : Qt::Unchecked;
                break;
            case Qt::DecorationRole: {
                const QIcon icon = Icon(n);
                if (!icon.isNull()) result = icon;
                break;
            }
            default:
                break;
            }
        });
        return result;
    }
    Qt::ItemFlags flags(const QModelIndex& i) const override
    {
        if (!i.isValid()) return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (view->checkBoxes_ && NodeOf(i)->hasCheckBox_) f |= Qt::ItemIsUserCheckable;
        return f;
    }
    bool setData(const QModelIndex& i, const QVariant& value, int role) override
    {
        if (!i.isValid() || role != Qt::CheckStateRole || !view->checkBoxes_) return false;
        TTreeNode* n = NodeOf(i);
        if (!n->hasCheckBox_) return false;
        // Only Qt::Checked maps to Checked. Any other value, including PartiallyChecked, unchecks
        // the node and its boxed descendants.
        const auto s = static_cast<Qt::CheckState>(value.toInt());
        FromQt([&] { view->UserChecked(n, s == Qt::Checked ? TTreeCheckState::Checked : TTreeCheckState::Unchecked); });
        return true;
    }

    QIcon Icon(const TTreeNode* n) const
    {
        const TCustomImageList* images = view->images_;
        if (!images) return {};
        // The node's own image wins. Otherwise the image set for its level applies. For example, a
        // level-1 node with ImageIndex -1 and levelImages_ {3, 5} gets image 5.
        int index = n->ImageIndex();
        if (index < 0) {
            const int level = n->Level();
            if (level < static_cast<int>(view->levelImages_.size()))
                index = view->levelImages_[static_cast<size_t>(level)];
        }
        if (index < 0 || index >= images->Count()) return {};
        auto it = const_cast<Model*>(this)->icons.find(index);
        if (it != icons.end()) return it->second;
        // The list's picture with its transparent colour left out.
        QImage image(images->Width(), images->Height(), QImage::Format_ARGB32);
        // Starts from a transparent image, so the parts the list leaves undrawn stay see-through.
        image.fill(Qt::transparent);
        {
            TCanvas canvas(&image);
            images->Draw(canvas, 0, 0, index);
        }
        const QIcon icon(QPixmap::fromImage(image));
        const_cast<Model*>(this)->icons[index] = icon;
        return icon;
    }

    // What the nodes need of the protected notifications.
    void BeginInsert(TTreeNode* parent, int row) { beginInsertRows(IndexOf(parent), row, row); }
    void EndInsert() { endInsertRows(); }
    void BeginRemove(TTreeNode* parent, int row) { beginRemoveRows(IndexOf(parent), row, row); }
    void EndRemove() { endRemoveRows(); }
    void BeginReset() { beginResetModel(); }
    void EndReset() { endResetModel(); }
    void Changed(TTreeNode* n)
    {
        // The hidden root maps to an invalid index.
        const QModelIndex i = IndexOf(n);
        emit dataChanged(i, i);
    }
};

// --- the view -------------------------------------------------------------------------------------

struct TTreeView::QtTree : QTreeView {
    explicit QtTree(TTreeView* c) : control(c) {}
    TTreeView* control;

    using QTreeView::initViewItemOption;

protected:
    // The selected item is the one Qt selects (its current item alone, set
    // for example when the tree takes the focus, selects nothing).
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override
    {
        QTreeView::selectionChanged(selected, deselected);
        // In single-selection mode the first selected index is the only one. An empty selection
        // reports null.
        const QModelIndexList rows = selectionModel()->selectedIndexes();
        TTreeNode* n = rows.isEmpty() ? nullptr : static_cast<TTreeNode*>(rows.front().internalPointer());
        FromQt([&] { control->SelectionMoved(n); });
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        // A right press never reaches QTreeView. It moves the selection to the row under the
        // cursor only when rightClickSelect_ is set and a row is hit.
        if (e->button() == Qt::RightButton) {
            const QModelIndex i = indexAt(e->position().toPoint());
            if (control->rightClickSelect_ && i.isValid())
                selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
            e->accept();
            return;
        }
        QTreeView::mousePressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        const QPoint p = e->position().toPoint();
        if (e->button() == Qt::RightButton) {
            e->accept();
            FromQt([&] {
                bool handled = false;
                // The popup request goes out on release, with the point in viewport coordinates.
                if (control->OnContextPopup) control->OnContextPopup(control, TPoint{p.x(), p.y()}, handled);
            });
            return;
        }
        QTreeView::mouseReleaseEvent(e);
        // OnClick fires after the base handler has updated the selection, and only for a left
        // release inside the viewport.
        if (e->button() == Qt::LeftButton && viewport()->rect().contains(p))
            FromQt([&] {
                if (control->OnClick) control->OnClick(control);
            });
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        QTreeView::mouseDoubleClickEvent(e);
        if (e->button() == Qt::LeftButton)
            FromQt([&] {
                if (control->OnDblClick) control->OnDblClick(control);
            });
    }
    // The menu comes from OnContextPopup on the button's release.
    void contextMenuEvent(QContextMenuEvent* e) override { e->accept(); }
};

namespace {
TTreeView::QtTree* Tree(QWidget* w) { return static_cast<TTreeView::QtTree*>(w); }
} // namespace

// --- TTreeNode ------------------------------------------------------------------------------------

TTreeNode* TTreeNode::Parent() const { return parent_ && parent_->parent_ ? parent_ : nullptr; }

// Starts at -1 so that counting the hidden root gives 0 for top-level nodes. A child of a
// top-level node counts two ancestors and gets level 1.
int TTreeNode::Level() const
{
    int level = -1;
    for (const TTreeNode* n = parent_; n; n = n->parent_) ++level;
    return level;
}

TTreeNode* TTreeNode::Item(int i) const
{
    // An out-of-range index raises the list index error.
    if (i < 0 || i >= Count()) RaiseListIndexError(i);
    return children_[static_cast<size_t>(i)].get();
}

TTreeNode* TTreeNode::GetFirstChild() const { return children_.empty() ? nullptr : children_.front().get(); }
TTreeNode* TTreeNode::GetLastChild() const { return children_.empty() ? nullptr : children_.back().get(); }

TTreeNode* TTreeNode::GetNextSibling() const
{
    // Uses parent_ rather than Parent(), so top-level nodes see each other as siblings through the
    // root.
    if (!parent_ || index_ + 1 >= parent_->Count()) return nullptr;
    return parent_->children_[static_cast<size_t>(index_ + 1)].get();
}

TTreeNode* TTreeNode::GetPrevSibling() const
{
    if (!parent_ || index_ == 0) return nullptr;
    return parent_->children_[static_cast<size_t>(index_ - 1)].get();
}

const std::string& TTreeNode::Text() const
{
    // OnGetText is asked at most once. After that, or after SetText, the stored text is returned.
    // Without a handler, a node created deferred keeps its initial text.
    if (!textKnown_ && view_->OnGetText) {
        std::string s;
        view_->OnGetText(view_, const_cast<TTreeNode*>(this), s);
        text_ = std::move(s);
        textKnown_ = true;
    }
    return text_;
}

void TTreeNode::SetText(const std::string& s)
{
    text_ = s;
    // Marking the text known stops a later OnGetText call from replacing it.
    textKnown_ = true;
    view_->NodeChanged(this);
}

void TTreeNode::SetImageIndex(int i)
{
    imageIndex_ = i;
    view_->NodeChanged(this);
}

// Goes through the view, which records expanded_ even during an update so EndUpdate can replay it.
void TTreeNode::SetExpanded(bool v) { view_->ApplyExpanded(this, v); }

void TTreeNode::Expand(bool recurse)
{
    SetExpanded(true);
    // Expands each node before its children.
    if (recurse)
        for (auto& c : children_) c->Expand(true);
}

void TTreeNode::Collapse(bool recurse)
{
    SetExpanded(false);
    if (recurse)
        for (auto& c : children_) c->Collapse(true);
}

// Keeps the check states consistent. A parent with boxed children is Checked when all of them are
// Checked, Unchecked when all are Unchecked, and Mixed otherwise. For example, one child Checked
// and one Unchecked gives Mixed.
struct TTreeNode::Access {
    // The state of n worked out from its children that have boxes (n
    // keeps its own when none has one, or when n has none itself).
    static void Recompute(TTreeNode* n)
    {
        if (!n->hasCheckBox_) return;
        bool all = true, none = true, any = false;
        for (const auto& c : n->children_) {
            // Children without a box do not count towards the parent's state.
            if (!c->hasCheckBox_) continue;
            any = true;
            if (c->state_ != TTreeCheckState::Checked) all = false;
            if (c->state_ != TTreeCheckState::Unchecked) none = false;
        }
        if (!any) return;
        n->state_ = all ? TTreeCheckState::Checked : none ? TTreeCheckState::Unchecked : TTreeCheckState::Mixed;
    }
    static void RecomputeAbove(TTreeNode* n)
    {
        // Runs bottom-up so each ancestor sees its children's new states. The loop stops before
        // the hidden root.
        for (TTreeNode* p = n->parent_; p && p->parent_; p = p->parent_) Recompute(p);
    }
    static void RecomputeFrom(TTreeNode* n)
    {
        Recompute(n);
        RecomputeAbove(n);
    }
    static void SetBelow(TTreeNode* n, TTreeCheckState s)
    {
        std::vector<TTreeNode*> stack{n};
        while (!stack.empty()) {
            TTreeNode* x = stack.back();
            stack.pop_back();
            // A node without a box keeps its state, but its descendants are still visited and set.
            if (x->hasCheckBox_) x->state_ = s;
            for (auto& c : x->children_) stack.push_back(c.get());
        }
    }
};

void TTreeNode::SetHasCheckBox(bool v)
{
    if (v == hasCheckBox_) return;
    hasCheckBox_ = v;
    // A node that gains or loses its box starts Unchecked. When gaining, its state is then derived
    // from its boxed children, and its ancestors are re-derived either way.
    state_ = TTreeCheckState::Unchecked;
    if (v) Access::Recompute(this);
    Access::RecomputeAbove(this);
    view_->NodeChanged(this);
    view_->StatesChanged();
}

void TTreeNode::SetCheckState(TTreeCheckState s)
{
    // Mixed applies only to this node and is ignored for a node without a box. Checked and
    // Unchecked cascade down through all boxed descendants.
    if (!hasCheckBox_ && s == TTreeCheckState::Mixed) return;
    if (s == TTreeCheckState::Mixed)
        state_ = s;
    else
        Access::SetBelow(this, s);
    Access::RecomputeAbove(this);
    // Only a repaint is needed, because data reads the state live.
    view_->StatesChanged();
}

bool TTreeNode::Selected() const { return view_->selected_ == this; }

void TTreeNode::MakeVisible()
{
    // Expands every ancestor, then scrolls unless an update is under way and the model is still in
    // its reset.
    for (TTreeNode* p = Parent(); p; p = p->Parent()) p->SetExpanded(true);
    if (!view_->items_->updating_) Tree(view_->Widget())->scrollTo(view_->model_->IndexOf(this));
}

void TTreeNode::Delete() { view_->items_->Delete(this); }

void TTreeNode::DeleteChildren()
{
    while (!children_.empty()) children_.back()->Delete();
}

// --- TTreeNodes -----------------------------------------------------------------------------------

TTreeNodes::TTreeNodes(TTreeView* view) : view_(view), root_(new TTreeNode(view, nullptr)) {}

int TTreeNodes::TopCount() const { return root_->Count(); }
TTreeNode* TTreeNodes::TopItem(int i) const { return root_->Item(i); }
TTreeNode* TTreeNodes::GetFirstNode() const { return root_->GetFirstChild(); }

// Always appends as the parent's last child. A null parent means the top level. A parent from
// another tree raises EListError.
TTreeNode* TTreeNodes::Insert(TTreeNode* parent, const std::string* text)
{
    if (!parent) parent = root_.get();
    if (parent->view_ != view_) throw EListError("The item belongs to another tree");
    const int row = parent->Count();
    // quiet_ holds back OnChange while Qt reacts to the insertion; one NotifySelection follows at
    // the end.
    ++view_->quiet_;
    if (!updating_) view_->model_->BeginInsert(parent, row);
    auto* node = new TTreeNode(view_, parent);
    node->index_ = row;
    if (text) {
        node->text_ = *text;
        node->textKnown_ = true;
    }
    parent->children_.emplace_back(node);
    ++count_;
    // The parent's state, and its ancestors' states, are re-derived with the new child counted.
    if (view_->checkBoxes_ && parent != root_.get()) TTreeNode::Access::RecomputeFrom(parent);
    if (!updating_) view_->model_->EndInsert();
    --view_->quiet_;
    view_->NotifySelection();
    return node;
}

TTreeNode* TTreeNodes::Add(TTreeNode* sibling, const std::string& s)
{
    // A null sibling adds at the top level. A top-level sibling's parent_ is the root, which has
    // the same effect.
    return Insert(sibling ? sibling->parent_ : nullptr, &s);
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* parent, const std::string& s) { return Insert(parent, &s); }
// Leaves the text unknown, so the first read asks OnGetText.
TTreeNode* TTreeNodes::AddChildDeferred(TTreeNode* parent) { return Insert(parent, nullptr); }

void TTreeNodes::Delete(TTreeNode* node)
{
    // Null, the root and nodes of another tree are ignored.
    if (!node || node == root_.get() || node->view_ != view_) return;
    TTreeNode* parent = node->parent_;
    const int row = node->index_;
    ++view_->quiet_;
    // Once the reported node is gone, reported_ cannot be matched reliably, so reportGone_ forces
    // the next NotifySelection to fire.
    if (Inside(view_->reported_, node)) view_->reportGone_ = true;
    if (!updating_) view_->model_->BeginRemove(parent, row);
    // A removed selection leaves nothing selected.
    const bool selectionGoes = Inside(view_->selected_, node);
    if (selectionGoes) view_->selected_ = nullptr;
    // Removes the node and all its descendants from the count. A node with two children and one
    // grandchild takes away 4.
    count_ -= 1 + Descendants(node);
    parent->children_.erase(parent->children_.begin() + row);
    // Renumbers the later siblings so index_ matches position again.
    for (int i = row; i < parent->Count(); ++i) parent->children_[static_cast<size_t>(i)]->index_ = i;
    if (view_->checkBoxes_ && parent != root_.get()) TTreeNode::Access::RecomputeFrom(parent);
    if (!updating_) view_->model_->EndRemove();
    if (selectionGoes) view_->selected_ = nullptr;
    --view_->quiet_;
    // When the selection was inside the deleted subtree, this fires OnChange with null.
    view_->NotifySelection();
}

void TTreeNodes::Clear()
{
    ++view_->quiet_;
    if (!updating_) view_->model_->BeginReset();
    root_->children_.clear();
    count_ = 0;
    view_->selected_ = nullptr;
    // Forces a report even when nothing was selected before and nothing is selected now.
    if (view_->reported_) view_->reportGone_ = true;
    if (!updating_) view_->model_->EndReset();
    --view_->quiet_;
    view_->NotifySelection();
}

void TTreeNodes::BeginUpdate()
{
    // Nested calls only count. The first call raises quiet_ and opens a model reset that lasts
    // until the matching EndUpdate; meanwhile every change skips its Qt notification.
    if (updating_++ == 0) {
        ++view_->quiet_;
        view_->model_->BeginReset();
    }
}

void TTreeNodes::EndUpdate()
{
    // An EndUpdate without a matching BeginUpdate is ignored.
    if (updating_ == 0) return;
    if (--updating_ == 0) {
        view_->model_->EndReset();
        // The reset leaves the view without the expansion and selection it had, so both are
        // replayed from the nodes before quiet_ drops.
        view_->RestoreView();
        --view_->quiet_;
        view_->NotifySelection();
    }
}

// --- TTreeView ------------------------------------------------------------------------------------

TTreeView::TTreeView(TWinControl* parent) : TControl(parent, nullptr)
{
    // The nodes are created before the model, which reads items_->root_.
    items_.reset(new TTreeNodes(this));
    model_ = std::make_unique<Model>(this);
    auto* w = new QtTree(this);
    w->setModel(model_.get());
    // The Delegate subclass lets CheckBoxRect call its initStyleOption.
    w->setItemDelegate(new Delegate(w));
    w->setHeaderHidden(true);
    w->setUniformRowHeights(true);
    // Single selection is what lets selectionChanged take the first index as the selection.
    w->setSelectionMode(QAbstractItemView::SingleSelection);
    w->setEditTriggers(QAbstractItemView::NoEditTriggers);
    w->setFocusPolicy(Qt::StrongFocus);
    w->setContextMenuPolicy(Qt::DefaultContextMenu);
    AttachWidget(w);
    tabStop_ = true;
    w->resize(121, 97);
    // Keeps expanded_ in step with the user's expand and collapse actions, so RestoreView replays
    // what the user did.
    QObject::connect(w, &QTreeView::expanded, w, [this](const QModelIndex& i) {
        if (i.isValid()) static_cast<TTreeNode*>(i.internalPointer())->expanded_ = true;
    });
    QObject::connect(w, &QTreeView::collapsed, w, [this](const QModelIndex& i) {
        if (i.isValid()) static_cast<TTreeNode*>(i.internalPointer())->expanded_ = false;
    });
}

TTreeView::~TTreeView()
{
    // The model goes before the widget (which the base class deletes): the
    // widget lets it go first, and nothing is reported any more.
    ++quiet_;
    if (widget_) Tree(widget_)->setModel(nullptr);
}

QWidget* TTreeView::ItemArea() const { return Tree(widget_)->viewport(); }

void TTreeView::SetSelected(TTreeNode* node)
{
    // A node from another tree is ignored.
    if (node && node->view_ != this) return;
    if (items_->updating_) {
        // During an update the node is only remembered; RestoreView selects it at EndUpdate.
        selected_ = node;
        return;
    }
    // While quiet_ is raised, selectionChanged sets selected_ through SelectionMoved without
    // firing. The single NotifySelection at the end then fires at most once.
    ++quiet_;
    auto* w = Tree(widget_);
    if (node) {
        node->MakeVisible();
        w->selectionModel()->setCurrentIndex(model_->IndexOf(node), QItemSelectionModel::ClearAndSelect);
    } else {
        w->selectionModel()->clear();
        selected_ = nullptr;
    }
    --quiet_;
    EventGuard::Rethrow();
    NotifySelection();
}

void TTreeView::SetCheckBoxes(bool v)
{
    if (checkBoxes_ == v) return;
    checkBoxes_ = v;
    if (!items_->updating_) Tree(widget_)->viewport()->update();
}

void TTreeView::SetImages(TCustomImageList* images)
{
    images_ = images;
    // Cached icons refer to the old list's pictures, so the cache is cleared.
    model_->icons.clear();
    if (!items_->updating_) Tree(widget_)->viewport()->update();
}

void TTreeView::SetLevelImage(int level, int imageIndex)
{
    if (level < 0) return;
    // New levels fill with -1, meaning no image. For example, SetLevelImage(2, 7) on an empty list
    // gives {-1, -1, 7}.
    if (level >= static_cast<int>(levelImages_.size())) levelImages_.resize(static_cast<size_t>(level) + 1, -1);
    levelImages_[static_cast<size_t>(level)] = imageIndex;
    if (!items_->updating_) Tree(widget_)->viewport()->update();
}

void TTreeView::FullExpand()
{
    for (int i = 0; i < items_->TopCount(); ++i) items_->TopItem(i)->Expand(true);
}

void TTreeView::FullCollapse()
{
    for (int i = 0; i < items_->TopCount(); ++i) items_->TopItem(i)->Collapse(true);
}

TTreeNode* TTreeView::GetNodeAt(int x, int y) const
{
    // x and y are in viewport coordinates, which indexAt expects.
    const QModelIndex i = Tree(widget_)->indexAt(QPoint(x, y));
    return i.isValid() ? static_cast<TTreeNode*>(i.internalPointer()) : nullptr;
}

TRect TTreeView::DisplayRect(TTreeNode* node) const
{
    // The result is empty during an update, for a node of another tree, and for a row that is
    // hidden or scrolled out of the viewport.
    if (!node || node->view_ != this || items_->updating_) return {};
    auto* w = Tree(widget_);
    const QRect r = w->visualRect(model_->IndexOf(node));
    if (!r.isValid() || !r.intersects(w->viewport()->rect())) return {};
    return FromQRect(r);
}

TRect TTreeView::CheckBoxRect(TTreeNode* node) const
{
    if (!checkBoxes_ || !node || !node->hasCheckBox_) return {};
    const TRect row = DisplayRect(node);
    if (row.Right <= row.Left) return {};
    auto* w = Tree(widget_);
    const QModelIndex i = model_->IndexOf(node);
    QStyleOptionViewItem opt;
    w->initViewItemOption(&opt);
    opt.rect = ToQRect(row);
    // Sets up the options the way the delegate does when it paints, so the rectangle matches where
    // the box is drawn and where clicks land.
    static_cast<Delegate*>(w->itemDelegate())->initStyleOption(&opt, i);
    return FromQRect(w->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, w));
}

void TTreeView::NodeChanged(TTreeNode* node)
{
    // During an update the pending reset covers the change.
    if (!items_->updating_) model_->Changed(node);
}

void TTreeView::StatesChanged()
{
    if (!items_->updating_) Tree(widget_)->viewport()->update();
}

void TTreeView::SelectionMoved(TTreeNode* node)
{
    selected_ = node;
    NotifySelection();
}

void TTreeView::NotifySelection()
{
    // Fires only when not quiet and the selection differs from the one last reported, or when the
    // reported node was removed. For example: select A fires OnChange(A); selecting A again fires
    // nothing; deleting A fires OnChange(null).
    if (quiet_ > 0 || (selected_ == reported_ && !reportGone_)) return;
    reported_ = selected_;
    reportGone_ = false;
    if (OnChange) OnChange(this, selected_);
}

void TTreeView::UserChecked(TTreeNode* node, TTreeCheckState state)
{
    // The state and its propagation are in place before OnChecked runs.
    node->SetCheckState(state);
    if (OnChecked) OnChecked(this, node);
}

void TTreeView::ApplyExpanded(TTreeNode* node, bool v)
{
    // expanded_ is stored even during an update, when the Qt call is skipped.
    node->expanded_ = v;
    if (!items_->updating_) Tree(widget_)->setExpanded(model_->IndexOf(node), v);
}

void TTreeView::RestoreView()
{
    auto* w = Tree(widget_);
    std::vector<TTreeNode*> stack{items_->root_.get()};
    while (!stack.empty()) {
        TTreeNode* n = stack.back();
        stack.pop_back();
        // Only expands, visiting every node including the hidden root.
        if (n->expanded_) w->setExpanded(model_->IndexOf(n), true);
        for (auto& c : n->children_) stack.push_back(c.get());
    }
    if (selected_) w->selectionModel()->setCurrentIndex(model_->IndexOf(selected_), QItemSelectionModel::ClearAndSelect);
}
