/*
 * Queues marked parameter IDs in order, duplicates included, until TakeDirty hands them over and
 * empties the queue.
 */
#include "platform/aax/AAX_CPacketDispatcher.h"

AAX_Result AAX_CPacketDispatcher::SetDirty(AAX_CParamID id)
{
  // A null ID is refused and not queued.
  if (!id) return AAX_ERROR_INVALID_PARAMETER_ID;
  mDirty.emplace_back(id);
  return AAX_SUCCESS;
}

std::vector<std::string> AAX_CPacketDispatcher::TakeDirty()
{
  std::vector<std::string> out;
  // The swap leaves mDirty empty for the next round.
  out.swap(mDirty);
  return out;
}
