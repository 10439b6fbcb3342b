; GIMP 2.10 batch script that prints the layer tree GIMP sees in a PSD file, one line per item:
; its depth, "group" or "layer", name, visibility, opacity and rectangle (top to bottom, as GIMP
; lists them). Run:  gimp -i -b '(begin (load "print-tree.scm") (print-tree "FILE.psd"))' -b '(gimp-quit 0)'

(define (print-items items depth)
  (for-each
   (lambda (item)
     (let ((group (= (car (gimp-item-is-group item)) TRUE)))
       (gimp-message
        (string-append "TREE " (number->string depth) " " (if group "group" "layer") " \""
                       (car (gimp-item-get-name item)) "\" visible=" (number->string (car (gimp-item-get-visible item)))
                       " opacity=" (number->string (car (gimp-layer-get-opacity item)))
                       " at=" (number->string (car (gimp-drawable-offsets item))) ","
                       (number->string (cadr (gimp-drawable-offsets item)))
                       " size=" (number->string (car (gimp-drawable-width item))) "x"
                       (number->string (car (gimp-drawable-height item)))))
       (when group
         (print-items (vector->list (cadr (gimp-item-get-children item))) (+ depth 1)))))
   items))

(define (print-tree file)
  (let ((img (car (gimp-file-load RUN-NONINTERACTIVE file file))))
    (gimp-message-set-handler ERROR-CONSOLE)
    (print-items (vector->list (cadr (gimp-image-get-layers img))) 0)))
