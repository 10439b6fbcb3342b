; GIMP 2.10 batch script that makes colour-layers.psd, the colour page of the end-to-end check
; colour-psd-after-project-export. Run in this folder:
;   gimp -i -b '(load "make-colour-layers.scm")' -b '(gimp-quit 0)'
;
; 64 x 32: a white "Paper" layer, a red "Box" layer (16 x 8 at 4, 4) and a yellow "Band" layer
; (64 x 4 at 0, 20). Layers of one colour open as layers of ink in that colour.

(let* ((img (car (gimp-image-new 64 32 RGB)))
       (paper (car (gimp-layer-new img 64 32 RGBA-IMAGE "Paper" 100 LAYER-MODE-NORMAL)))
       (box (car (gimp-layer-new img 16 8 RGBA-IMAGE "Box" 100 LAYER-MODE-NORMAL)))
       (band (car (gimp-layer-new img 64 4 RGBA-IMAGE "Band" 100 LAYER-MODE-NORMAL))))
  (gimp-image-insert-layer img paper 0 0)
  (gimp-context-set-foreground '(255 255 255))
  (gimp-drawable-fill paper FILL-FOREGROUND)
  (gimp-image-insert-layer img box 0 0)
  (gimp-layer-set-offsets box 4 4)
  (gimp-context-set-foreground '(255 0 0))
  (gimp-drawable-fill box FILL-FOREGROUND)
  (gimp-image-insert-layer img band 0 0)
  (gimp-layer-set-offsets band 0 20)
  (gimp-context-set-foreground '(255 255 0))
  (gimp-drawable-fill band FILL-FOREGROUND)
  (file-psd-save RUN-NONINTERACTIVE img band "colour-layers.psd" "colour-layers.psd" 0 0))
