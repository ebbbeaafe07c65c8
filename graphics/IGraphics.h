#pragma once
// The platform-independent editor of one plug-in instance: the controls in
// drawing order (index 0 the background), the back buffer, dirty collection
// and redraw, values pushed from the plug-in, and the drawing operations the
// controls use. Window-system work is virtual; a platform class supplies it.
#include "framework/IEditorBase.h"
#include "framework/IPlugStructs.h"
#include "graphics/IBitmap.h"
#include "graphics/IChannelBlend.h"
#include "graphics/IControl.h"
#include "graphics/IDamageMap.h"
#include "graphics/IText.h"
#include "platform/wdl/mutex.h"
#include "platform/wdl/ptrlist.h"
#include "platform/wdl/wdlstring.h"

#include <vector>

class AAX_IViewContainer;
class IParam;
class IPlugBase;
class LICE_IBitmap;
class LICE_IFont;
class LICE_MemBitmap;
class LICE_SysBitmap;

class IGraphics : public IEditorBase
{
public:
  IGraphics(IPlugBase* plug, int width, int height, int fps = 0);
  IGraphics(const IGraphics&) = delete;
  IGraphics& operator=(const IGraphics&) = delete;

  // ---- Platform operations
  virtual bool CopyToScreen(IRECT* area) = 0;
  virtual bool MeasureText(IText* text, const char* str, IRECT* area);
  virtual void CancelTextEntry() = 0;
  virtual void Resize(int width, int height);
  virtual bool IsWindowOpen() { return GetWindow() != nullptr; }
  virtual const char* GetDrawingAPIName() { return ""; }
  virtual int ShowMessage(const char* text, const char* caption, int type) = 0;
  // The menu or submenu holding the chosen item; null when nothing was chosen.
  virtual IPopupMenu* CreateIPopupMenu(IPopupMenu* menu, IRECT* area) = 0;
  virtual void CreateTextEntry(IControl* control, IText* text, IRECT* area, const char* initialText,
                               IParam* param) = 0;
  virtual void GetHostFolder(WDL_String* path) = 0;
  virtual void GetPluginFolder(WDL_String* path) = 0;
  virtual void GetDesktopFolder(WDL_String* path) = 0;
  virtual void GetAppDataFolder(WDL_String* path, bool allUsers) = 0;
  virtual void GetUserDataFolder(WDL_String* path) = 0;
  virtual void AskForFile(WDL_String* file, int action, WDL_String* folder, const char* extensions) = 0;
  virtual bool AskForColor(IColor* color, const char* title) = 0;
  virtual bool OpenURL(const char* url, const char* windowTitle, const char* confirmText,
                       const char* errorText) = 0;
  virtual void* OpenWindow(void* parentWindow) = 0;
  virtual void* OpenWindow(void* /*hostWindow*/, void* /*hostControl*/, short /*x*/, short /*y*/)
  {
    return nullptr;
  }
  virtual void OpenChildWindow(void* /*hostWindow*/) {}
  virtual void CloseChildWindows() {}
  virtual void CloseWindow() = 0;
  virtual void* GetWindow() = 0;
  virtual bool GetClipboardText(WDL_String* text) = 0;
  ~IGraphics() override;
  virtual void HideMouseCursor() {}
  virtual void ShowMouseCursor() {}
  virtual void UpdateTooltips() = 0;
  // Decodes one image resource of the module; null when it is missing.
  virtual LICE_IBitmap* LoadBitmapResource(int id, const char* fileName) = 0;

  // ---- Controls
  void AttachBackground(int id, const char* fileName);
  int AttachControl(IControl* control);
  IControl* GetControl(int idx) const { return mControls.Get(idx); }
  int NControls() const { return mControls.GetSize(); }
  void GrayOutControl(int paramIdx, bool gray);

  // ---- Values and the redraw cycle
  void SetParameterFromPlug(int paramIdx, double value, bool normalized) override;
  // The plug-in wrote a parameter's value without pushing it into the
  // controls (any thread): the controls bound to it are told, so that what
  // they print of it follows at the next redraw. Allocates nothing.
  void ParamValueWritten(int paramIdx);
  void SetAllControlsDirty();
  // Unites the redraw areas of the dirty controls into area; false (area
  // unchanged) when none is dirty.
  bool IsDirty(IRECT* area);
  // Redraws every visible control meeting area into the back buffer, cleans
  // the controls and copies area to the screen. When area is exactly the
  // dirty controls' area and the back buffer holds a whole picture, only the
  // pixels the dirty controls report as changed are redrawn (see
  // IControl::AddDamage); the back buffer ends the same as with a redraw of
  // all of area. Any other area of a whole picture is redrawn as one
  // rectangle of a partial redraw, so nothing outside it changes, and a
  // dirty control that reaches outside it stays dirty. Before the picture
  // is whole, every control is cleaned.
  bool Draw(IRECT* area);
  // True while Draw redraws the damaged rectangles (or the area of a whole
  // picture that is not the damage), one after another, each as mDrawArea.
  // Only mDrawArea of what is drawn is kept (lines, rectangle
  // outlines and text are clipped to it then; other drawing lands in a
  // scratch copy of the back buffer unless every control meeting mDrawArea
  // says IControl::DrawsOnlyInDrawArea), so a control may skip whatever
  // lies outside mDrawArea, and must not change what it shows between the
  // rectangles of one redraw.
  bool InPartialRedraw() const { return mPartialRedraw; }
  void CreateDrawBitmaps() override;

  // ---- Mouse and keys, in editor coordinates (editor thread)
  // The control under (x, y): the captured one while there is one, else the
  // topmost visible one whose hit rectangle holds the point and that is not
  // greyed (or takes mouse-over events while greyed, with mouseOver). -1: none.
  int GetControlIdxAt(int x, int y, bool mouseOver = false);
  // A press captures the control hit and opens the edit gesture of its
  // parameter; in the VST 3 build a right press on a parameter control shows
  // the host's menu instead, and the release that follows is swallowed. In an
  // AAX host's frame a press on a parameter control is offered to the host
  // first; when the host takes it, the same happens.
  virtual void OnMouseDown(int x, int y, IMouseState* mouse);
  // Goes to the captured control; closes the gesture the press opened.
  void OnMouseUp(int x, int y, IMouseState* mouse);
  void OnMouseDrag(int x, int y, IMouseState* mouse);
  // True when the double click arrived as a press and its control holds the capture.
  bool OnMouseDblClick(int x, int y, IMouseState* mouse);
  bool OnMouseOver(int x, int y, IMouseState* mouse);
  void OnMouseOut();
  // True when a control handled the key.
  bool OnKeyDown(int x, int y, IKeyCode key);
  void OnMouseWheel(int x, int y, IMouseState* mouse, int notches);
  // The automation shortcut (a click handed to the host instead of the
  // controls): remembers and answers the parameter of the control under
  // (x, y), -1 for the background, no control or a control without one. The
  // press never reached the controls, so its release is swallowed.
  int FindParamUnderPoint(int x, int y);
  // The parameter the last shortcut click found, once; -1 after.
  int TakeClickedParam();

  // ---- Value prompts
  // A popup list of the parameter's texts for enum and bool parameters with
  // texts, else a text entry opened with the current value.
  void PromptUserInput(IControl* control, IParam* param, IRECT* area);
  // A committed text entry: a display text or a number (C locale, leading
  // blanks and sign allowed, 0 when there is none) becomes the control's value.
  void SetControlFromTextEntry(IControl* control, IParam* param, const char* text);
  // The number at the start of text as SetControlFromTextEntry reads it.
  static double ParseLeadingNumber(const char* text);

  // ---- Images, fonts and drawing
  // The image with this resource id, from the process-wide cache or decoded
  // into it. A missing image gives an IBitmap without image that draws nothing.
  IBitmap LoadBitmap(int id, const char* fileName, int nFrames = 1, bool framesAreHorizontal = false);
  // Draws bitmap so that its point (srcX, srcY) lands on dest's top-left
  // corner, clipped to dest and to the area being redrawn.
  bool DrawBitmap(IBitmap* bitmap, IRECT* dest, int srcX, int srcY, const IChannelBlend* blend = nullptr);
  bool DrawLine(const IColor* color, float x1, float y1, float x2, float y2,
                const IChannelBlend* blend = nullptr, bool antiAlias = false);
  bool DrawRect(const IColor* color, IRECT* rect);
  // Draws str into rect, or with measure re-fits rect to the text's extent.
  bool DrawIText(IText* text, const char* str, IRECT* rect, bool measure = false);
  LICE_IFont* GetCachedFont(IText* text);

  IPlugBase* GetPlug() const { return mPlug; }
  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  int FPS() const { return mFPS; }
  LICE_IBitmap* GetDrawBitmap() const;
  // Parameter of the open edit gesture, -1 for none.
  int GestureParamIdx() const { return mGestureParamIdx; }

  // Blit mode and opacity for a blend (null: source alpha, full opacity).
  static void BlendToLice(const IChannelBlend* blend, int* mode, float* opacity);
  // LICE text flags for a text style.
  static int TextFlags(const IText* text);

  // ---- Carried only by the RTAS Windows module; defined in extras/
  // A panel of one colour over the whole editor, inserted as the background.
  void AttachColourBackground(const IColor* color);
  // Frame (1-based) of bitmap into dest.
  bool DrawBitmapFrame(IBitmap* bitmap, IRECT* dest, int frame, const IChannelBlend* blend = nullptr);
  // Whole image centred on (centreX, centreY), turned about its centre moved
  // down by yOffsetZeroDeg; angle 0 upright, clockwise.
  bool BlitRotated(IBitmap* bitmap, int centreX, int centreY, double angleRadians, int yOffsetZeroDeg = 0,
                   const IChannelBlend* blend = nullptr);
  // base, then mask turned and added, then top turned over it, composed in the
  // scratch bitmap and drawn at (x, y).
  bool BlitRotatedWithMask(IBitmap* base, IBitmap* mask, IBitmap* top, int x, int y, double angleDegrees,
                           const IChannelBlend* blend = nullptr);
  bool FillRectangle(const IColor* color, IRECT* rect, const IChannelBlend* blend = nullptr);
  bool FillRoundedRect(const IColor* color, IRECT* rect, const IChannelBlend* blend, int cornerRadius,
                       bool antiAlias);
  bool StrokeRoundedRect(const IColor* color, IRECT* rect, const IChannelBlend* blend, int cornerRadius,
                         bool antiAlias);
  // Angles in radians, 0 up, clockwise.
  bool StrokeArc(const IColor* color, float cx, float cy, float r, float minAngle, float maxAngle,
                 const IChannelBlend* blend = nullptr, bool antiAlias = false);
  bool StrokeCircle(const IColor* color, float cx, float cy, float r, const IChannelBlend* blend = nullptr,
                    bool antiAlias = false);
  bool FillDisc(const IColor* color, int cx, int cy, float r, const IChannelBlend* blend = nullptr,
                bool antiAlias = false);
  // A convex polygon.
  bool FillPolygon(const IColor* color, int* x, int* y, int nPoints, const IChannelBlend* blend = nullptr);
  bool FillTri(const IColor* color, int x1, int y1, int x2, int y2, int x3, int y3,
               const IChannelBlend* blend = nullptr);
  // Pixel access outside the back buffer does nothing (ReadPixel: all zero).
  bool PlotPixel(const IColor* color, float x, float y, const IChannelBlend* blend = nullptr);
  bool PokePixel(const IColor* color, int x, int y);
  IColor ReadPixel(int x, int y);
  bool StrokeRectLines(const IColor* color, IRECT* rect);
  bool StrokeVLineAt(const IColor* color, IRECT* rect, float fraction);
  bool StrokeHLineAt(const IColor* color, IRECT* rect, float fraction);
  bool StrokeRadius(const IColor* color, float cx, float cy, float angle, float rMin, float rMax,
                    const IChannelBlend* blend = nullptr, bool antiAlias = false);
  // New images kept in the bitmap cache under id -1; an empty IBitmap when
  // there is nothing to make.
  IBitmap MakeScaledBitmap(IBitmap* bitmap, int width, int height);
  IBitmap MakeCroppedBitmap(IBitmap* bitmap, IRECT* rect);
  void SetControlClampFromPlug(int paramIdx, double lo, double hi, bool normalized);
  void SetControlValueFromPlug(int controlIdx, double normalized);
  // The wheel to the control under the point, inside a gesture of its own.
  void DispatchWheel(int x, int y, IMouseState* mouse, int notches);
  // Frees a replaced receiver unless it is in the control list.
  void SetKeyReceiver(IControl* control);
  // str drawn with glyphs, whose frame k holds character code k + 31.
  bool DrawGlyphText(IBitmap* glyphs, IRECT* rect, IText* text, const IChannelBlend* blend, const char* str,
                     bool vCentre, bool multiLine, int charWidth, int charHeight, int charOffset);

  WDL_Mutex mMutex;
  WDL_PtrList<IControl> mControls;
  IPlugBase* mPlug = nullptr;
  IRECT mDrawArea;
  bool mCursorIsHidden = false;
  int mSavedCursorX = -1, mSavedCursorY = -1;
  LICE_SysBitmap* mBackBuffer = nullptr;
  // The AAX host's frame while the editor is open in it; null elsewhere.
  AAX_IViewContainer* mHostViewContainer = nullptr;
  LICE_MemBitmap* mScratchBitmap = nullptr;
  int mWidth = 0, mHeight = 0;
  int mFPS = 25;
  int mCaptureIdx = -1;
  int mMouseOverIdx = -1;
  int mLastMouseX = 0, mLastMouseY = 0;
  int mClickedParam = -1;
  bool mTrackMouseOver = false;
  bool mStrictDrawing = true;
  bool mTooltipsOn = false;
  bool mShowBoundsOverlay = false;
  IControl* mKeyReceiver = nullptr;  // owned, unless it is also in mControls

private:
  // Every visible control meeting area, in order.
  void DrawControls(const IRECT& area);
  // The partial redraw of Draw; false when area needs a full one.
  bool DrawDamage(const IRECT& area);
  // One rectangle of a partial redraw (mPartialRedraw set): only r changes.
  void DrawClipped(const IRECT& r);
  // The scratch copy DrawClipped may draw in; false when it cannot be had.
  bool PreparePassBuffer();
  // True when r, a control's redraw rectangle within the editor, has no
  // pixel outside area.
  static bool CoveredBy(const IRECT& area, const IRECT& r);
  // True when the first control DrawControls(area) draws sets every pixel of area.
  bool FirstDrawCovers(const IRECT& area);
  // True when every control DrawControls(area) draws stays inside area.
  bool AllDrawInside(const IRECT& area);
  void FreeDrawBitmaps();

  bool OfferClickToHost(int paramIdx, const IMouseState* mouse);
  void BeginGesture(int paramIdx);
  void EndGesture();
  // Runs push inside an edit gesture of control's parameter, opening and
  // closing one unless that parameter's gesture is already open.
  template <class F>
  void InGesture(IControl* control, F push);

  int mGestureParamIdx = -1;
  bool mSwallowMouseUp = false;

  // The controls bound to each parameter, as their own parameter (aux -1) or
  // as an aux parameter, ordered by parameter, control and aux index.
  struct ParamLink
  {
    int mParamIdx;
    int mControlIdx;
    int mAuxIdx;
  };
  // Rebuilds the links when the control list changes.
  void IndexParamControls();
  bool ParamIndexIsCurrent() const;
  // f(control, aux index) for every control bound to the parameter, as its
  // own parameter (aux -1) or as an aux parameter, in control order.
  template <class F>
  void ForEachBinding(int paramIdx, F f);
  WDL_TypedBuf<ParamLink> mParamLinks;
  int mIndexedControls = 0;         // the control count the links were built for
  unsigned mIndexedAuxBindings = 0;  // IControl::AuxBindingCount() then
  // The partial redraw: what changed, its rectangles, the scratch copy they
  // are drawn in; the back buffer holds a whole picture once a redraw
  // covered the editor.
  IDamageMap mDamage;
  std::vector<IRECT> mDamageRects;
  LICE_SysBitmap* mPassBuffer = nullptr;
  bool mBackBufferWhole = false;
  bool mPartialRedraw = false;
};
