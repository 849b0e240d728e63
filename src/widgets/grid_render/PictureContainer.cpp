// Pictures of the mini-HTML renderer. The GIF frame scan looks for each
// graphic control extension followed 8 bytes further by an image
// separator; it never reads outside the picture's bytes, so a truncated or
// crafted GIF shows the frames read so far or nothing.

#include "widgets/grid_render/PictureContainer.h"

#include "platform/services/Paths.h"
#include "platform/PictureDecode.h"

#include <map>

namespace {

// Little-endian word at data[at..at+1]; 0 when it lies outside the bytes.
std::uint16_t Word(const std::vector<std::uint8_t>& d, std::size_t at)
{
    // Testing the remaining length instead of at + 2 keeps the check from overflowing when at is
    // near the top of size_t; for bytes {0x34, 0x12}, Word(d, 0) is 0x1234.
    if (at >= d.size() || d.size() - at < 2) return 0;
    return std::uint16_t(d[at] | (d[at + 1] << 8));
}

struct TResources {
    std::map<std::string, std::vector<std::uint8_t>> byName;
    std::map<int, std::vector<std::uint8_t>> byId;
};
TResources& Resources()
{
    static TResources r;
    return r;
}

}  // namespace

// Returns the offset of each 0x21 0xF9 0x04 sequence (extension introducer, graphic control label,
// block size 4) whose image separator 0x2C sits 8 bytes later. The 4 data bytes and the block
// terminator fill the gap.
std::vector<std::size_t> GIFFrameStarts(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::size_t> starts;
    if (!data || size < 10) return starts;
    // p + 9 < size keeps data[p + 8] and one byte after it inside the buffer; fewer than 10 bytes
    // yields no offsets.
    for (std::size_t p = 0; p + 9 < size; ++p)
        if (data[p] == 0x21 && data[p + 1] == 0xF9 && data[p + 2] == 0x04 && data[p + 8] == 0x2C)
            starts.push_back(p);
    return starts;
}

// --- THTMLPicture ------------------------------------------------------------------------

THTMLPicture::THTMLPicture() = default;
THTMLPicture::~THTMLPicture() = default;

// Frame numbers are 1-based, so FFrame returns to the first frame. The -1 counters mark the frame
// count, next deadline and tick count as unknown until FrameCount and Step refill them. FData is
// left alone; callers clear or replace it themselves.
void THTMLPicture::Reset()
{
    FIsEmpty = true;
    FDecoded = false;
    FPicture.SetSize(0, 0);
    FFrameCount = -1;
    FNextCount = -1;
    FTimerCount = -1;
    FFrame = 1;
}

void THTMLPicture::Changed()
{
    if (OnChange) OnChange(this);
}

// A null source empties the picture. A source of any other type leaves it reset. Assigning a
// picture to itself decodes its own bytes again, so a self-assign after SetFrame or Reset restores
// the decoded image.
void THTMLPicture::Assign(const TPersistent* Source)
{
    Reset();
    if (!Source) {
        FData.clear();
        return;
    }
    const auto* src = dynamic_cast<const THTMLPicture*>(Source);
    if (!src) return;
    if (src == this) {
        if (FData.empty()) return;
    } else {
        FData = src->FData;
    }
    if (FData.empty()) return;
    FIsEmpty = false;
    // A copy of bytes the decoder refuses draws nothing, like its source;
    // copying a container must not stop at such a picture.
    try {
        Decode();
    } catch (const EHTMLPictureError&) {
    }
    Changed();
}

// On success FPicture holds the selected frame and FDecoded is set. On any throw FDecoded stays
// false and FPicture stays 0 by 0, so Draw, Width and Height treat the picture as blank.
void THTMLPicture::Decode()
{
    FDecoded = false;
    FPicture.SetSize(0, 0);
    if (FData.empty()) throw EHTMLPictureError("Empty image stream created");

    // A GIF with frames: the decoder gets the header and colour table, then
    // the bytes from the selected frame on.
    std::vector<std::uint8_t> selected;
    const std::vector<std::uint8_t>* input = &FData;
    bool frameSelected = false;
    if (IsGIF()) {
        const std::vector<std::size_t> starts = GIFFrameStarts(FData.data(), FData.size());
        if (!starts.empty()) {
            FAnimMaxX = Word(FData, 6);
            FAnimMaxY = Word(FData, 8);
            // skip says whether bytes belong to a frame before FFrame. For offsets s1, s2, s3 and
            // FFrame 2, the loop keeps [0, s1), drops [s1, s2), then keeps [s2, s3) and [s3, end).
            // If FFrame is above the frame count, only the bytes before s1 remain.
            bool skip = false;
            std::size_t from = 0;
            for (std::size_t i = 0; i < starts.size(); ++i) {
                const std::size_t s = starts[i];
                if (!skip) selected.insert(selected.end(), FData.begin() + std::ptrdiff_t(from),
                                           FData.begin() + std::ptrdiff_t(s));
                const int number = int(i) + 1;
                if (FFrame == number) {
                    // The image descriptor starts at the separator s + 8, so left, top, width and
                    // height are the words at s + 9, 11, 13 and 15.
                    FFrameXPos = Word(FData, s + 9);
                    FFrameYPos = Word(FData, s + 11);
                    FFrameXSize = Word(FData, s + 13);
                    FFrameYSize = Word(FData, s + 15);
                    frameSelected = true;
                }
                skip = FFrame >= number + 1;
                from = s;
            }
            if (!skip) selected.insert(selected.end(), FData.begin() + std::ptrdiff_t(from), FData.end());
            input = &selected;
        }
    }

    switch (DecodePicture(input->data(), input->size(), FPicture)) {
    case TPictureDecodeResult::Decoded: break;
    case TPictureDecodeResult::InvalidFormat: throw EHTMLPictureError("Could not load image. Invalid format");
    case TPictureDecodeResult::Failed: throw EHTMLPictureError("Could not load image");
    }
    // The platform's GIF reader places a frame on the whole animation area;
    // the picture is the frame itself, drawn at its position.
    if (frameSelected && FFrameXSize > 0 && FFrameYSize > 0 &&
        (FFrameXSize < FPicture.Width() || FFrameYSize < FPicture.Height()) &&
        FFrameXPos + FFrameXSize <= FPicture.Width() && FFrameYPos + FFrameYSize <= FPicture.Height()) {
        TBitmap frame(FFrameXSize, FFrameYSize);
        frame.SetPixelFormat(pf32bit);
        for (int y = 0; y < FFrameYSize; ++y)
            for (int x = 0; x < FFrameXSize; ++x) {
                // Each pixel is copied as 4 bytes, matching the 32-bit format set on the frame
                // bitmap.
                const std::uint8_t* s = FPicture.ScanLine(FFrameYPos + y) + 4 * (FFrameXPos + x);
                std::copy(s, s + 4, frame.ScanLine(y) + 4 * x);
            }
        FPicture = frame;
    }
    FDecoded = true;
}

void THTMLPicture::Draw(TCanvas& Canvas, const TRect& Rect) const
{
    // An empty or undecoded picture draws nothing. Without stretching the bitmap keeps its own
    // size at the rectangle's top-left corner.
    if (FIsEmpty || !FDecoded || FPicture.Empty()) return;
    if (FStretched)
        Canvas.StretchDraw(Rect, FPicture);
    else
        Canvas.Draw(Rect.Left, Rect.Top, FPicture);
}

int THTMLPicture::Width() const { return FDecoded ? FPicture.Width() : 0; }
int THTMLPicture::Height() const { return FDecoded ? FPicture.Height() : 0; }

// FAnimMaxX is the logical screen width from GIF header bytes 6 and 7. When it is 0 the decoded
// width is used instead.
int THTMLPicture::MaxWidth() const
{
    if (!FDecoded) return 0;
    return FAnimMaxX ? FAnimMaxX : Width();
}

int THTMLPicture::MaxHeight() const
{
    if (!FDecoded) return 0;
    return FAnimMaxY ? FAnimMaxY : Height();
}

// A file that cannot be read, is empty, or is refused by the decoder leaves the picture reset, and
// OnChange does not fire in any of these cases.
void THTMLPicture::LoadFromFile(const std::string& FileName)
{
    std::string bytes;
    if (!ReadFileBytes(FileName, bytes)) {
        Reset();
        return;
    }
    Reset();
    FData.assign(bytes.begin(), bytes.end());
    if (FData.empty()) return;
    FIsEmpty = false;
    try {
        Decode();
    } catch (const EHTMLPictureError&) {
        Reset();
        return;
    }
    Changed();
}

// The stream is read in 64 KiB chunks until Read returns 0. Unlike LoadFromFile, decoder errors
// reach the caller here, and Changed runs only after a successful Decode.
void THTMLPicture::LoadFromStream(TStream* Stream)
{
    if (!Stream) return;
    Reset();
    FData.clear();
    std::uint8_t buf[65536];
    for (std::size_t n; (n = Stream->Read(buf, sizeof buf)) > 0;) FData.insert(FData.end(), buf, buf + n);
    FIsEmpty = FData.empty();
    Decode();
    Changed();
}

void THTMLPicture::SaveToStream(TStream& Stream) const
{
    if (!FData.empty()) Stream.WriteBuffer(FData.data(), FData.size());
}

// Reads the stored bytes without firing OnChange. An empty stream leaves the picture empty without
// calling Decode.
void THTMLPicture::ReadData(TStream& Stream)
{
    Reset();
    FData.clear();
    std::uint8_t buf[65536];
    for (std::size_t n; (n = Stream.Read(buf, sizeof buf)) > 0;) FData.insert(FData.end(), buf, buf + n);
    if (FData.empty()) return;
    FIsEmpty = false;
    Decode();
}

void THTMLPicture::WriteData(TStream& Stream) const { SaveToStream(Stream); }

// Names are matched in upper case, the same form RegisterPictureResource stores them in, so lookup
// ignores case. An unknown name or id leaves the picture unchanged.
void THTMLPicture::LoadFromResourceName(const std::string& Name)
{
    const auto& r = Resources().byName;
    const auto it = r.find(UpperCase(Name));
    if (it == r.end()) return;
    TMemoryStream s(it->second);
    LoadFromStream(&s);
}

void THTMLPicture::LoadFromResourceID(int Id)
{
    const auto& r = Resources().byId;
    const auto it = r.find(Id);
    if (it == r.end()) return;
    TMemoryStream s(it->second);
    LoadFromStream(&s);
}

void THTMLPicture::LoadFromURL(const std::string& Address)
{
    const std::string up = UpperCase(Address);
    if (up.rfind("RES://", 0) == 0) {
        FID = Address;
        if (Address.size() > 6) LoadFromResourceName(Address.substr(6));
    } else if (up.rfind("FILE://", 0) == 0) {
        FID = Address;
        if (Address.size() > 7) LoadFromFile(Address.substr(7));
    } else if (!FAsynch) {
        FURL = Address;
        FID = Address;
    } else if (!FThreadBusy) {
        FURL = Address;
        FThreadBusy = true;
        TDownLoadThread(this).Execute();
    }
}

bool THTMLPicture::IsGIF() const
{
    return FData.size() >= 5 && FData[0] == 'G' && FData[1] == 'I' && FData[2] == 'F' && FData[3] == '8';
}

int THTMLPicture::FrameCount()
{
    // The count is cached until Reset. For non-GIF data the value stays at -1.
    if (FFrameCount == -1 && IsGIF()) FFrameCount = int(GIFFrameStarts(FData.data(), FData.size()).size());
    return FFrameCount;
}

int THTMLPicture::GetFrameTime(int FrameNumber) const
{
    if (!IsGIF() || FrameNumber < 1) return -1;
    const std::vector<std::size_t> starts = GIFFrameStarts(FData.data(), FData.size());
    if (std::size_t(FrameNumber) > starts.size()) return -1;
    // Bytes 4 and 5 of the graphic control extension hold the frame's delay word. Frame numbers
    // beyond the count, or below 1, give -1.
    return Word(FData, starts[std::size_t(FrameNumber) - 1] + 4);
}

void THTMLPicture::SetFrame(int Value)
{
    FFrame = Value;
    if (FData.empty()) return;
    Decode();
    if (OnFrameChange) OnFrameChange(this);
}

void THTMLPicture::FrameNext()
{
    const int count = FrameCount();
    FFrame = FFrame < count ? FFrame + 1 : 1;
}

void THTMLPicture::FramePrev()
{
    const int count = FrameCount();
    FFrame = FFrame > 1 ? FFrame - 1 : std::max(count, 1);
}

// The check uses the count cached by FrameCount, so an unknown count (-1) returns false. Each call
// adds one tick, and a tick counts as 10 units of frame time. With a delay of 25, ticks 0, 1 and 2
// give 0, 10 and 20. Tick 3 gives 30 and advances the frame, and the next frame's delay is added
// to the deadline.
bool THTMLPicture::Step()
{
    if (FFrameCount < 2 || FIsEmpty) return false;
    if (FNextCount == -1) FNextCount = GetFrameTime(FFrame);
    bool changed = false;
    if (FTimerCount * 10 >= FNextCount) {
        FrameNext();
        // A frame the decoder refuses draws nothing until the next one.
        try {
            SetFrame(FFrame);
        } catch (const EHTMLPictureError&) {
            FDecoded = false;
        }
        FNextCount += std::max(GetFrameTime(FFrame), 0);
        changed = true;
    }
    ++FTimerCount;
    return changed;
}

// A negative Id registers the bytes by name only. Registering an existing name or id replaces the
// stored bytes.
void RegisterPictureResource(const std::string& Name, int Id, std::vector<std::uint8_t> Bytes)
{
    if (Id >= 0) Resources().byId[Id] = Bytes;
    Resources().byName[UpperCase(Name)] = std::move(Bytes);
}

void UnregisterPictureResource(const std::string& Name, int Id)
{
    Resources().byName.erase(UpperCase(Name));
    if (Id >= 0) Resources().byId.erase(Id);
}

// --- THTMLPictureCache ----------------------------------------------------------------------

THTMLPicture* THTMLPictureCache::AddPicture()
{
    // The cache owns each picture. The returned pointer stays valid until SetPicture replaces that
    // slot or the cache is destroyed.
    FItems.push_back(std::make_unique<THTMLPicture>());
    return FItems.back().get();
}

THTMLPicture* THTMLPictureCache::FindPicture(const std::string& Id) const
{
    // The search compares IDs exactly, case included, and returns the first match.
    for (const auto& p : FItems)
        if (p->ID() == Id) return p.get();
    return nullptr;
}

THTMLPicture* THTMLPictureCache::GetPicture(int Index) const
{
    if (Index < 0 || Index >= Count()) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return FItems[std::size_t(Index)].get();
}

void THTMLPictureCache::SetPicture(int Index, std::unique_ptr<THTMLPicture> Value)
{
    if (Index < 0 || Index >= Count()) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    // The picture previously held at Index is destroyed here. A null Value is allowed, and Animate
    // skips it.
    FItems[std::size_t(Index)] = std::move(Value);
}

bool THTMLPictureCache::Animate()
{
    bool changed = false;
    // Every picture is stepped on each call. The result only records whether any of them changed
    // frame.
    for (const auto& p : FItems)
        if (p && p->Step()) changed = true;
    return changed;
}

// --- container ----------------------------------------------------------------------------

TPictureItem::TPictureItem(TCollection* ACollection)
    : TCollectionItem(ACollection), FPicture(std::make_unique<THTMLPicture>())
{
}

TPictureItem::~TPictureItem() = default;

// Copying a picture item copies its bytes and decodes them again through THTMLPicture::Assign.
// Sources of other types go to the base class.
void TPictureItem::Assign(const TPersistent* Source)
{
    const auto* src = dynamic_cast<const TPictureItem*>(Source);
    if (!src) {
        TCollectionItem::Assign(Source);
        return;
    }
    FName = src->FName;
    FTag = src->FTag;
    FPicture->Assign(src->FPicture.get());
}

// The factory makes the collection create TPictureItem objects, which is what lets Add, Insert and
// Items cast their results with static_cast.
TPictureCollection::TPictureCollection(TPictureContainer* AOwner)
    : TCollection([](TCollection* c) { return new TPictureItem(c); }), FOwner(AOwner)
{
}

TPictureItem* TPictureCollection::Add() { return static_cast<TPictureItem*>(TCollection::Add()); }
TPictureItem* TPictureCollection::Insert(int Index) { return static_cast<TPictureItem*>(TCollection::Insert(Index)); }
TPictureItem* TPictureCollection::Items(int Index) const
{
    return static_cast<TPictureItem*>(TCollection::Items(Index));
}
// The item already at Index receives a copy of Value. The item itself is not replaced, so pointers
// to it stay valid.
void TPictureCollection::SetItems(int Index, const TPictureItem* Value) { Items(Index)->Assign(Value); }

bool TPictureCollection::Animate()
{
    bool changed = false;
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Picture()->Step()) changed = true;
    return changed;
}

TPictureContainer::TPictureContainer(TComponent* AOwner)
    : TComponent(AOwner), FItems(std::make_unique<TPictureCollection>(this))
{
}

TPictureContainer::~TPictureContainer() = default;

// Names are compared without regard to case, and the first match wins. The returned picture stays
// owned by its item.
THTMLPicture* TPictureContainer::FindPicture(const std::string& Name) const
{
    for (int i = 0; i < FItems->Count(); ++i)
        if (SameText(FItems->Items(i)->Name(), Name)) return FItems->Items(i)->Picture();
    return nullptr;
}
