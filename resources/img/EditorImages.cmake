# The editor's 15 images (drawn by tools/imggen) under their resource ids.
set(ORV_EDITOR_IMAGES
  100=bkg.png
  101=knob.png
  102=big-knob.png
  103=control-bkg.png
  104=auto-btn.png
  105=hiss-btn.png
  106=sidechainsel.png
  107=bypass-btn.png
  108=ossel.png
  109=modesel.png
  110=gain-reduction.png
  111=gain-reduction-peak-hold.png
  112=zoom-in-btn.png
  113=zoom-out-btn.png
  114=wave-on-off.png)
set(ORV_EDITOR_IMAGES_DIR ${CMAKE_CURRENT_LIST_DIR})

# orv_embed_editor_images(TARGET)
# Embeds the images into an executable or module, for the headless editor.
function(orv_embed_editor_images target)
  set(items "")
  foreach(pair IN LISTS ORV_EDITOR_IMAGES)
    string(REPLACE "=" ";" parts "${pair}")
    list(GET parts 0 id)
    list(GET parts 1 name)
    list(APPEND items "${id}=${ORV_EDITOR_IMAGES_DIR}/${name}")
  endforeach()
  orv_embed_resources(${target} ${items})
endfunction()

# orv_add_editor_resources(TARGET)
# Windows: compiles the images with windres into TARGET (a module or an
# executable) as resources of type "PNG" named by their integer ids, for
# IGraphicsWin::LoadBitmapResource.
function(orv_add_editor_resources target)
  if(NOT WIN32)
    message(FATAL_ERROR "orv_add_editor_resources: Windows targets only")
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "STATIC_LIBRARY")
    message(FATAL_ERROR "orv_add_editor_resources: ${target} must be an executable or a module")
  endif()
  set(rc "")
  set(deps "")
  foreach(pair IN LISTS ORV_EDITOR_IMAGES)
    string(REPLACE "=" ";" parts "${pair}")
    list(GET parts 0 id)
    list(GET parts 1 name)
    string(APPEND rc "${id} PNG \"${ORV_EDITOR_IMAGES_DIR}/${name}\"\n")
    list(APPEND deps "${ORV_EDITOR_IMAGES_DIR}/${name}")
  endforeach()
  set(rcFile "${CMAKE_CURRENT_BINARY_DIR}/${target}_images.rc")
  set(obj "${CMAKE_CURRENT_BINARY_DIR}/${target}_images.res.obj")
  file(GENERATE OUTPUT "${rcFile}" CONTENT "${rc}")
  add_custom_command(OUTPUT "${obj}"
    COMMAND ${CMAKE_RC_COMPILER} -O coff -i "${rcFile}" -o "${obj}"
    DEPENDS "${rcFile}" ${deps}
    COMMENT "Compiling the editor images into ${target}"
    VERBATIM)
  set_source_files_properties("${obj}" PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
  target_sources(${target} PRIVATE "${obj}")
endfunction()
