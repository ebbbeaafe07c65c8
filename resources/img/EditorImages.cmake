# orv_embed_editor_images(TARGET)
# Embeds the editor's 15 images (drawn by tools/imggen) into an executable or
# module under their resource ids, for the headless editor.
function(orv_embed_editor_images target)
  set(dir ${PROJECT_SOURCE_DIR}/resources/img)
  orv_embed_resources(${target}
    100=${dir}/bkg.png
    101=${dir}/knob.png
    102=${dir}/big-knob.png
    103=${dir}/control-bkg.png
    104=${dir}/auto-btn.png
    105=${dir}/hiss-btn.png
    106=${dir}/sidechainsel.png
    107=${dir}/bypass-btn.png
    108=${dir}/ossel.png
    109=${dir}/modesel.png
    110=${dir}/gain-reduction.png
    111=${dir}/gain-reduction-peak-hold.png
    112=${dir}/zoom-in-btn.png
    113=${dir}/zoom-out-btn.png
    114=${dir}/wave-on-off.png)
endfunction()
