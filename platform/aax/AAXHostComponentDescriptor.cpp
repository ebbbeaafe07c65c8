/*
 * Records component declarations in the shared log and keeps, for each field index, what a host
 * needs to build render records. Each Add call logs a line of its arguments and, on success,
 * stores the field's kind through AddField. NewPropertyMap makes and owns property maps.
 * AddProcessProc_Native keeps the procedure together with the map it was given, but only if that
 * map was made here.
 */
#include "platform/aax/AAXHostComponentDescriptor.h"

namespace
{
// Builds "Name field"; for example, Line("AddAudioIn", 3) gives "AddAudioIn 3".
std::string Line(const char* name, AAX_CFieldIndex field)
{
  return std::string(name) + " " + std::to_string(field);
}
}  // namespace

AAX_Result AAXHostComponentDescriptor::AddField(const std::string& line, AAX_CFieldIndex field, Field f)
{
  const AAX_Result r = mLog->Record(line);
  // On failure the field stays undeclared; a repeated index overwrites the earlier kind.
  if (r == AAX_SUCCESS) mFields[field] = f;
  return r;
}

AAX_Result AAXHostComponentDescriptor::AddAudioIn(AAX_CFieldIndex field)
{
  return AddField(Line("AddAudioIn", field), field, {kAudioIn, 0, 0});
}

AAX_Result AAXHostComponentDescriptor::AddAudioOut(AAX_CFieldIndex field)
{
  return AddField(Line("AddAudioOut", field), field, {kAudioOut, 0, 0});
}

AAX_Result AAXHostComponentDescriptor::AddSideChainIn(AAX_CFieldIndex field)
{
  return AddField(Line("AddSideChainIn", field), field, {kSideChainIn, 0, 0});
}

AAX_Result AAXHostComponentDescriptor::AddAudioBufferLength(AAX_CFieldIndex field)
{
  return AddField(Line("AddAudioBufferLength", field), field, {kBufferLength, 0, 0});
}

AAX_Result AAXHostComponentDescriptor::AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType type, const char* name,
                                                  uint32_t mask)
{
  // Example: field 2, Transport, name "Transport" and mask 1 log "AddMIDINode 2 3 Transport 1",
  // and the node type 3 is kept in nodeType.
  return AddField(Line("AddMIDINode", field) + " " + std::to_string((int) type) + " " + (name ? name : "(null)") +
                    " " + std::to_string(mask),
                  field, {kMIDINode, 0, (int32_t) type});
}

AAX_Result AAXHostComponentDescriptor::AddPrivateData(AAX_CFieldIndex field, int32_t size, int32_t options)
{
  // Only the size is kept; the options appear only in the log line.
  return AddField(Line("AddPrivateData", field) + " " + std::to_string(size) + " " + std::to_string(options), field,
                  {kPrivateData, size, 0});
}

AAX_Result AAXHostComponentDescriptor::AddMeters(AAX_CFieldIndex field, const AAX_CTypeID*, uint32_t count)
{
  // The meter IDs are neither logged nor kept, only their count.
  return AddField(Line("AddMeters", field) + " " + std::to_string(count), field, {kMeters, 0, 0});
}

AAX_Result AAXHostComponentDescriptor::AddAuxOutputStem(AAX_CFieldIndex field, int32_t stemFormat, const char* name)
{
  // Only logged: an aux stem takes no entry in mFields.
  return mLog->Record(Line("AddAuxOutputStem", field) + " " + std::to_string(stemFormat) + " " +
                      (name ? name : "(null)"));
}

AAX_IPropertyMap* AAXHostComponentDescriptor::NewPropertyMap()
{
  // A failing rule yields null and makes no map.
  if (mLog->Record("NewPropertyMap") != AAX_SUCCESS) return nullptr;
  mPropertyMaps.emplace_back(new AAXHostPropertyMap(mLog));
  return mPropertyMaps.back().get();
}

AAX_Result AAXHostComponentDescriptor::AddProcessProc_Native(AAX_CProcessProc proc, AAX_IPropertyMap* properties,
                                                            void* instanceInitProc, void* backgroundProc,
                                                            void* reserved)
{
  // "extra" marks a call that passed any of the three trailing pointers.
  const bool nulls = !instanceInitProc && !backgroundProc && !reserved;
  const AAX_Result r = mLog->Record(std::string("AddProcessProc_Native") + (proc ? " proc" : " null") +
                                    (properties ? " properties" : " null") + (nulls ? "" : " extra"));
  if (r != AAX_SUCCESS) return r;
  // Reached only on success; a later call replaces the earlier procedure.
  mProcessProc = proc;
  // Reset first, so a map not made by this descriptor leaves no properties rather than a stale
  // earlier map.
  mProcessProperties = nullptr;
  for (const auto& map : mPropertyMaps)
    if (map.get() == properties) mProcessProperties = map.get();
  return r;
}
