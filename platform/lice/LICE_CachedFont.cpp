/*
 * Draws UTF-8 text onto LICE bitmaps in a font chosen by family, height, weight, slant and
 * quality. Away from Windows, fontconfig resolves the face to a file, FreeType sizes it to the
 * requested cell height, and glyphs are rendered once into per-code-point coverage maps kept in a
 * cache. On Windows, GDI creates the font and draws each string white on a black DIB, whose grey
 * levels serve as coverage. Both paths hand coverage to CoverageTarget, which clips to the
 * rectangle and blends in the text colour. SetFromFace must succeed before DrawText draws
 * anything; each font's mutex serialises the two, while the colour is read atomically without that
 * lock.
 */
#include "platform/lice/LICE_CachedFont.h"
#include "platform/lice/LICE_MemBitmap.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#endif


struct LICE_CachedFont::Impl
{
  // Atomic so that SetTextColor and GetTextColor need not take mLock; relaxed order suffices
  // because only the value itself is shared.
  std::atomic<LICE_pixel> mColor { LICE_RGBA(0, 0, 0, 255) };
  std::string mPath;
#ifndef _WIN32
  struct Glyph
  {
    int left = 0, top = 0, w = 0, h = 0, advance = 0;
    std::vector<unsigned char> coverage;  // w * h, 0..255
  };

  std::mutex mLock;  // fonts are shared by every editor in the process
  // The library and face are owned here and are replaced together, only after a new pair is fully
  // set up in SetFromFace.
  FT_Library mLib = nullptr;
  FT_Face mFace = nullptr;
  bool mMono = false;
  // Ascent and cell height in whole pixels, rounded from FreeType's 26.6 metrics; DrawText places
  // the baseline mAscent below the rectangle's top.
  int mAscent = 0;
  int mHeight = 0;
  // Glyphs rendered at the current size; emptied whenever the face changes.
  std::unordered_map<uint32_t, Glyph> mGlyphs;

  ~Impl()
  {
    if (mFace) FT_Done_Face(mFace);
    if (mLib) FT_Done_FreeType(mLib);
  }

  // Call with mLock held. A miss renders the glyph and caches it; a failed load caches an empty
  // glyph with zero advance, so the failure is not retried.
  const Glyph& GetGlyph(uint32_t cp)
  {
    auto it = mGlyphs.find(cp);
    if (it != mGlyphs.end()) return it->second;
    Glyph g;
    const FT_Int32 load = FT_LOAD_RENDER | (mMono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL);
    if (FT_Load_Char(mFace, cp, load) == 0)
    {
      const FT_GlyphSlot slot = mFace->glyph;
      const FT_Bitmap& b = slot->bitmap;
      g.left = slot->bitmap_left;
      g.top = slot->bitmap_top;
      // The advance is 26.6 fixed point; adding 32 before the shift rounds to the nearest pixel,
      // e.g. 600 gives 632 >> 6 = 9.
      g.advance = (int) ((slot->advance.x + 32) >> 6);
      g.w = (int) b.width;
      g.h = (int) b.rows;
      g.coverage.resize((size_t) g.w * g.h);
      for (int y = 0; y < g.h; ++y)
      {
        // Rows are pitch bytes apart, which can be more than the width.
        const unsigned char* row = b.buffer + (ptrdiff_t) y * b.pitch;
        for (int x = 0; x < g.w; ++x)
        {
          unsigned char v;
          // Mono bitmaps pack eight pixels a byte, high bit first: x = 10 reads byte 1 with mask
          // 0x80 >> 2 = 0x20.
          if (b.pixel_mode == FT_PIXEL_MODE_MONO)
            v = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
          else
            v = row[x];
          g.coverage[(size_t) y * g.w + x] = v;
        }
      }
    }
    return mGlyphs.emplace(cp, std::move(g)).first->second;
  }
#else
  std::mutex mLock;  // fonts are shared by every editor in the process
  HFONT mFont = nullptr;
  int mHeight = 0;    // cell height (tmHeight)
  int mOverhang = 0;  // room beside the extent for italic and kerned edges

  ~Impl()
  {
    if (mFont) DeleteObject(mFont);
  }
#endif
};

LICE_CachedFont::LICE_CachedFont() : mImpl(new Impl) {}

LICE_CachedFont::~LICE_CachedFont() = default;

void LICE_CachedFont::SetTextColor(LICE_pixel color)
{
  mImpl->mColor.store(color, std::memory_order_relaxed);
}

LICE_pixel LICE_CachedFont::GetTextColor() const
{
  return mImpl->mColor.load(std::memory_order_relaxed);
}

const char* LICE_CachedFont::GetFilePath() const
{
  // Empty until SetFromFace succeeds; on Windows it holds the face name GDI chose. The pointer can
  // be invalidated when a later SetFromFace reassigns mPath.
  return mImpl->mPath.c_str();
}

#ifdef __SANITIZE_ADDRESS__
// fontconfig 2.14 loses a few bytes while parsing its configuration once per
// process; that is not ours to report.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions()
{
  return "leak:libfontconfig.so\n";
}

// Keeps a test program's closing line last.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_options()
{
  return "print_suppressions=0";
}
#endif

namespace {

// Blends s over d with weight w256/256 and rounds: weight 256 gives s exactly, 0 gives d, and d =
// 0, s = 255, w256 = 128 gives (32640 + 128) >> 8 = 128.
inline int Mix(int d, int s, int w256)
{
  return (s * w256 + d * (256 - w256) + 128) >> 8;
}

// Where and how glyph coverage lands on a bitmap: the clip (the text's
// rectangle unless LICE_DT_NOCLIP) and the text colour with its weight.
class CoverageTarget
{
public:
  // The clip starts as the whole bitmap and is narrowed to the rectangle; colour alpha counts only
  // with LICE_DT_USEFGALPHA, otherwise it is opaque.
  CoverageTarget(LICE_IBitmap* bm, const LICE_RECT* rect, int flags, LICE_pixel col)
    : mBits(bm->getBits()), mSpan(bm->getRowSpan()), mClipR(bm->getWidth()), mClipB(bm->getHeight()),
      mR(LICE_GETR(col)), mG(LICE_GETG(col)), mB(LICE_GETB(col)),
      mA((flags & LICE_DT_USEFGALPHA) ? LICE_GETA(col) : 255)
  {
    if (!(flags & LICE_DT_NOCLIP))
    {
      if (rect->left > mClipL) mClipL = rect->left;
      if (rect->top > mClipT) mClipT = rect->top;
      if (rect->right < mClipR) mClipR = rect->right;
      if (rect->bottom < mClipB) mClipB = rect->bottom;
    }
  }

  // Lets callers skip a whole row before Blend checks columns; Blend itself never checks the row.
  bool RowInside(int py) const { return py >= mClipT && py < mClipB; }

  // Blends the text colour into pixel (px, py) at coverage 0..255.
  void Blend(int px, int py, int coverage) const
  {
    if (px < mClipL || px >= mClipR || !coverage) return;
    // Weight 0..256 from coverage and colour alpha.
    const int w = (coverage * mA * 256 + 255 * 255 / 2) / (255 * 255);
    LICE_pixel& d = mBits[(size_t) py * mSpan + px];
    // Alpha is blended toward opaque by the same weight.
    d = LICE_RGBA(Mix(LICE_GETR(d), mR, w), Mix(LICE_GETG(d), mG, w), Mix(LICE_GETB(d), mB, w),
                  Mix(LICE_GETA(d), 255, w));
  }

private:
  LICE_pixel* mBits;
  int mSpan;
  int mClipL = 0, mClipT = 0, mClipR, mClipB;
  int mR, mG, mB, mA;
};

} // namespace

#ifndef _WIN32

namespace {

// Next code point of UTF-8 text; a byte that starts no valid sequence is
// taken as Latin-1.
uint32_t NextCodePoint(const unsigned char*& p, const unsigned char* end)
{
  // Requires p < end; always consumes at least the lead byte.
  const unsigned char c = *p++;
  if (c < 0x80) return c;
  // Counts continuation bytes from the lead byte, e.g. 0xE2 means 2.
  int n = (c & 0xe0) == 0xc0 ? 1 : (c & 0xf0) == 0xe0 ? 2 : (c & 0xf8) == 0xf0 ? 3 : 0;
  // An unknown lead byte or a sequence cut short by end consumes only the lead byte and returns it
  // as Latin-1.
  if (!n || end - p < n) return c;
  // Keeps the payload bits of the lead byte: 0x1f, 0x0f or 0x07 for one, two or three continuation
  // bytes.
  uint32_t cp = c & (0x3f >> n);
  for (int i = 0; i < n; ++i)
  {
    // A bad continuation byte leaves p just past the lead byte, so the rest is decoded afresh.
    if ((p[i] & 0xc0) != 0x80) return c;
    cp = (cp << 6) | (p[i] & 0x3f);
  }
  p += n;
  return cp;
}

} // namespace

namespace {

// Fontconfig's state is process-wide, while each font's mLock covers only that font, so every
// ResolveFace is serialised here.
std::mutex sFontConfigLock;

// Font file and face index fontconfig picks for the face and style.
bool ResolveFace(const char* face, bool bold, bool italic, std::string* path, int* index)
{
  std::lock_guard<std::mutex> lock(sFontConfigLock);
  if (!FcInit()) return false;
  FcPattern* pat = FcPatternCreate();
  if (!pat) return false;
  // A null or empty face falls back to the sans-serif family.
  FcPatternAddString(pat, FC_FAMILY, (const FcChar8*) (face && *face ? face : "sans-serif"));
  FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  FcPatternDestroy(pat);
  if (!match) return false;
  FcChar8* file = nullptr;
  int idx = 0;
  // The file string belongs to match, so it is copied into path before match is destroyed.
  bool ok = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file;
  if (ok)
  {
    *path = (const char*) file;
    if (FcPatternGetInteger(match, FC_INDEX, 0, &idx) != FcResultMatch) idx = 0;
    *index = idx;
  }
  FcPatternDestroy(match);
  return ok;
}

} // namespace

bool LICE_CachedFont::SetFromFace(const char* face, int height, bool bold, bool italic, int quality)
{
  Impl& m = *mImpl;
  std::lock_guard<std::mutex> lock(m.mLock);
  // Every failure returns false and leaves the previous font in place.
  if (height <= 0 || height > 4096) return false;
  std::string path;
  int index = 0;
  if (!ResolveFace(face, bold, italic, &path, &index)) return false;

  // A separate FreeType library per font; the new library and face are built completely before the
  // old ones are released.
  FT_Library lib = nullptr;
  FT_Face ftFace = nullptr;
  if (FT_Init_FreeType(&lib)) return false;
  if (FT_New_Face(lib, path.c_str(), index, &ftFace))
  {
    FT_Done_FreeType(lib);
    return false;
  }
  // A positive height is the cell height: ascent plus descent.
  FT_Size_RequestRec req;
  std::memset(&req, 0, sizeof(req));
  req.type = FT_SIZE_REQUEST_TYPE_CELL;
  // FreeType sizes are 26.6 fixed point, so 16 pixels is 1024.
  req.height = (FT_Long) height << 6;
  if (FT_Request_Size(ftFace, &req))
  {
    FT_Done_Face(ftFace);
    FT_Done_FreeType(lib);
    return false;
  }
  if (m.mFace) FT_Done_Face(m.mFace);
  if (m.mLib) FT_Done_FreeType(m.mLib);
  m.mLib = lib;
  m.mFace = ftFace;
  m.mPath = path;
  m.mMono = quality == kQualityNonAntialiased;
  m.mAscent = (int) ((ftFace->size->metrics.ascender + 32) >> 6);
  // The descender is negative, so it is negated: ascender 832 and descender -192 give 13 + 3 = 16
  // pixels.
  m.mHeight = m.mAscent + (int) ((-ftFace->size->metrics.descender + 32) >> 6);
  // Cached glyphs were rendered at the old size.
  m.mGlyphs.clear();
  return true;
}

int LICE_CachedFont::DrawText(LICE_IBitmap* bm, const char* str, int len, LICE_RECT* rect, int flags)
{
  Impl& m = *mImpl;
  if (!str || !rect) return 0;
  std::lock_guard<std::mutex> lock(m.mLock);
  if (!m.mFace) return 0;
  // A negative length means the string ends at its NUL.
  const size_t n = len < 0 ? std::strlen(str) : (size_t) len;
  const unsigned char* p = (const unsigned char*) str;
  const unsigned char* end = p + n;

  // The first pass decodes and renders every glyph to measure the width, keeping the code points
  // so the second pass needn't decode again.
  std::vector<uint32_t> cps;
  int width = 0;
  while (p < end)
  {
    const uint32_t cp = NextCodePoint(p, end);
    cps.push_back(cp);
    width += m.GetGlyph(cp).advance;
  }

  if (flags & LICE_DT_CALCRECT)
  {
    // Only right and bottom change; left and top stay the caller's.
    rect->right = rect->left + width;
    rect->bottom = rect->top + m.mHeight;
    return m.mHeight;
  }
  if (!bm || !bm->getBits()) return m.mHeight;

  int x = rect->left;
  // Centring a 40-pixel run in 0..100 starts at 30; text wider than the rectangle overhangs both
  // sides equally.
  if (flags & LICE_DT_CENTER)
    x = rect->left + (rect->right - rect->left - width) / 2;
  else if (flags & LICE_DT_RIGHT)
    x = rect->right - width;
  const int baseline = rect->top + m.mAscent;

  const CoverageTarget target(bm, rect, flags, GetTextColor());

  for (uint32_t cp : cps)
  {
    const Impl::Glyph& g = m.GetGlyph(cp);
    // The bitmap sits left pixels right of the pen and top pixels above the baseline.
    const int gx = x + g.left, gy = baseline - g.top;
    for (int yy = 0; yy < g.h; ++yy)
    {
      const int py = gy + yy;
      if (!target.RowInside(py)) continue;
      for (int xx = 0; xx < g.w; ++xx) target.Blend(gx + xx, py, g.coverage[(size_t) yy * g.w + xx]);
    }
    x += g.advance;
  }
  return m.mHeight;
}

#else // _WIN32: text through GDI.

namespace {

// UTF-8 to UTF-16; an invalid sequence is taken byte by byte as Latin-1.
std::wstring Widen(const char* str, size_t n)
{
  std::wstring out;
  if (!n) return out;
  // MB_ERR_INVALID_CHARS fails the whole conversion on any invalid byte, and then every byte,
  // valid or not, maps to one UTF-16 unit, e.g. 0xE9 to U+00E9.
  const int len = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, str, (int) n, nullptr, 0);
  if (len > 0)
  {
    out.resize((size_t) len);
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, str, (int) n, &out[0], len);
  }
  else
  {
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) out.push_back((wchar_t) (unsigned char) str[i]);
  }
  return out;
}

// A memory device context with a font selected, released on scope exit.
class FontDC
{
public:
  // The font is selected into a memory DC, and the one it replaces is kept for the destructor to
  // restore.
  explicit FontDC(HFONT font) : mDC(CreateCompatibleDC(nullptr))
  {
    if (mDC) mOldFont = SelectObject(mDC, font);
  }
  // Undoes the selections before deleting, since a selected bitmap should not be deleted.
  ~FontDC()
  {
    if (!mDC) return;
    if (mOldBitmap) SelectObject(mDC, mOldBitmap);
    if (mBitmap) DeleteObject(mBitmap);
    SelectObject(mDC, mOldFont);
    DeleteDC(mDC);
  }
  FontDC(const FontDC&) = delete;
  FontDC& operator=(const FontDC&) = delete;

  HDC dc() const { return mDC; }

  // A black w x h 32-bit surface to draw the text on; its pixels, or null.
  const uint32_t* Surface(int w, int h)
  {
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = w;
    // A negative height makes the DIB top-down, so row yy starts at yy * w, as DrawText reads it.
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    mBitmap = CreateDIBSection(mDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!mBitmap || !bits) return nullptr;
    mOldBitmap = SelectObject(mDC, mBitmap);
    // Cleared to black so that pixels the text doesn't touch have zero coverage.
    std::memset(bits, 0, (size_t) w * h * 4);
    return (const uint32_t*) bits;
  }

private:
  HDC mDC = nullptr;
  HGDIOBJ mOldFont = nullptr;
  HBITMAP mBitmap = nullptr;
  HGDIOBJ mOldBitmap = nullptr;
};

} // namespace

bool LICE_CachedFont::SetFromFace(const char* face, int height, bool bold, bool italic, int quality)
{
  Impl& m = *mImpl;
  std::lock_guard<std::mutex> lock(m.mLock);
  if (height <= 0 || height > 4096) return false;
  // Any quality value not named below gets no antialiasing.
  DWORD q = NONANTIALIASED_QUALITY;
  if (quality == kQualityDefault) q = DEFAULT_QUALITY;
  else if (quality == kQualityAntialiased) q = ANTIALIASED_QUALITY;
  else if (quality == kQualityClearType) q = CLEARTYPE_QUALITY;
  // A positive height asks for the cell height, as elsewhere.
  HFONT font = CreateFontA(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, italic ? TRUE : FALSE, FALSE, FALSE,
                           ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, q, DEFAULT_PITCH | FF_DONTCARE,
                           face && *face ? face : "Arial");
  if (!font) return false;
  TEXTMETRICA tm {};
  char resolved[LF_FACESIZE] = {};
  {
    FontDC dc(font);
    // Selecting the font and reading its metrics shows it is usable; on failure it is deleted and
    // the previous font stays.
    if (!dc.dc() || !GetTextMetricsA(dc.dc(), &tm) || tm.tmHeight <= 0)
    {
      DeleteObject(font);
      return false;
    }
    const int n = GetTextFaceA(dc.dc(), (int) sizeof(resolved), resolved);
    // A zero count or one that fills the buffer leaves the name empty.
    if (n <= 0 || n >= (int) sizeof(resolved)) resolved[0] = 0;
  }
  if (m.mFont) DeleteObject(m.mFont);
  m.mFont = font;
  m.mHeight = (int) tm.tmHeight;
  // Padding on each side of the measured extent: with no overhang and a widest character of 20, it
  // is 0 + 10 + 1 = 11 pixels.
  m.mOverhang = (int) tm.tmOverhang + (int) tm.tmMaxCharWidth / 2 + 1;
  m.mPath = resolved;
  return true;
}

int LICE_CachedFont::DrawText(LICE_IBitmap* bm, const char* str, int len, LICE_RECT* rect, int flags)
{
  Impl& m = *mImpl;
  if (!str || !rect) return 0;
  std::lock_guard<std::mutex> lock(m.mLock);
  if (!m.mFont) return 0;
  const size_t n = len < 0 ? std::strlen(str) : (size_t) len;
  const std::wstring text = Widen(str, n);

  FontDC dc(m.mFont);
  if (!dc.dc()) return 0;
  SIZE extent {};
  // Empty text measures 0 wide without calling GDI.
  if (!text.empty() && !GetTextExtentPoint32W(dc.dc(), text.c_str(), (int) text.size(), &extent)) return 0;
  const int width = (int) extent.cx;

  if (flags & LICE_DT_CALCRECT)
  {
    rect->right = rect->left + width;
    rect->bottom = rect->top + m.mHeight;
    return m.mHeight;
  }
  if (!bm || !bm->getBits() || text.empty()) return m.mHeight;

  int x = rect->left;
  if (flags & LICE_DT_CENTER)
    x = rect->left + (rect->right - rect->left - width) / 2;
  else if (flags & LICE_DT_RIGHT)
    x = rect->right - width;

  // GDI draws white on black; the grey level is the coverage.
  const int pad = m.mOverhang;
  // The surface holds the extent plus pad on each side, e.g. 100 wide with pad 11 gives 122, so
  // overhanging edges aren't cut off.
  const int sw = width + 2 * pad, sh = m.mHeight;
  // Only the width is checked here; the height is bounded by the 4096 limit in SetFromFace.
  if (sw <= 0 || sh <= 0 || sw > LICE_MemBitmap::kMaxSide) return m.mHeight;
  const uint32_t* cov = dc.Surface(sw, sh);
  if (!cov) return m.mHeight;
  ::SetTextColor(dc.dc(), RGB(255, 255, 255));
  SetBkMode(dc.dc(), TRANSPARENT);
  SetTextAlign(dc.dc(), TA_LEFT | TA_TOP | TA_NOUPDATECP);
  // Drawing at x = pad puts the text origin at ox + pad, which is x on the target.
  TextOutW(dc.dc(), pad, 0, text.c_str(), (int) text.size());
  // Makes sure GDI has finished writing before its bits are read directly.
  GdiFlush();

  const CoverageTarget target(bm, rect, flags, GetTextColor());
  const int ox = x - pad, oy = rect->top;
  for (int yy = 0; yy < sh; ++yy)
  {
    const int py = oy + yy;
    if (!target.RowInside(py)) continue;
    for (int xx = 0; xx < sw; ++xx)
    {
      const uint32_t s = cov[(size_t) yy * sw + xx];
      // ClearType gives per-channel coverage; their mean stands for the pixel.
      target.Blend(ox + xx, py, ((int) ((s >> 16) & 0xff) + (int) ((s >> 8) & 0xff) + (int) (s & 0xff) + 1) / 3);
    }
  }
  return m.mHeight;
}

#endif
